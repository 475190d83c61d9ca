// The look of the composite face: detail textures, overlays, custom part textures, morph
// targets, lights, gamma and winding.
#include "plastiq/face/CompSam.h"

#include "common/FilePaths.h"
#include "common/LastError.h"
#include "common/PowerOfTwo.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/util/QutStrings.h"

#include <algorithm>
#include <cwchar>

namespace {

// Detail images are square with a side of this size times a power of two.
constexpr int kDetailBaseSide = 256;

// Case-insensitive ordering that lets lower_bound search the sorted morph target references.
bool lessIgnoringCase(const QanMorphTargetRef& ref, const std::wstring& name)
{
    return _wcsicmp(ref.name.c_str(), name.c_str()) < 0;
}

bool validDetailSide(int side)
{
    // 512 (2 x 256) passes; 768 (3 x 256) fails because 3 is not a power of two.
    return side >= kDetailBaseSide && side % kDetailBaseSide == 0 && qutIsPowerOf2(unsigned(side / kDetailBaseSide));
}

unsigned char blendChannel(unsigned char value, float amount)
{
    // Mixes a mid grey of 64 with the pixel by amount and rounds: amount 0.5 and value 200 give 32
    // + 100 + 0.5 = 132.5, stored as 132; amount 0 gives 64 and amount 1 the value itself.
    const float v = float((1.0f - amount) * 64.0f) + amount * float(value) + 0.5f;
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
}

} // namespace

bool QanCompSamC::addDetailTexture(const std::string& path)
{
    // A missing file sets its own last error before any load is tried.
    if (!qutFileExists(path)) {
        lastErrorSet(LE_FILE_NOT_FOUND, path);
        return false;
    }
    QanDetailTexture entry;
    if (!qimLoadImage(path, entry.image))
        return false;
    std::string dir, base, ext;
    qutSplitPath(path, dir, base, ext);
    // The texture is named by the file's base name, without directory or extension.
    entry.name = qutToWide(base);
    if (entry.image.width() != entry.image.height()) {
        lastErrorSet(LE_ERROR, "Detail image must be a square image.");
        return false;
    }
    if (!validDetailSide(entry.image.width())) {
        lastErrorSet(LE_ERROR, "Detail image size must be greater than or equal to 256 and it must be power of 2.");
        return false;
    }
    // New textures go to the end, after any already present.
    detailTextures_.push_back(std::move(entry));
    return true;
}

void QanCompSamC::detailTextureName(int i, std::wstring& name) const
{
    // An index out of range yields the name "Error".
    name = i >= 0 && i < detailTextureCount() ? detailTextures_[size_t(i)].name : L"Error";
}

bool QanCompSamC::selectDetailTexture(int i)
{
    if (i < 0 || i >= detailTextureCount())
        return false;
    // The selection changes before blending, and every part receives the blended image and is
    // re-initialised with the stored lighting option.
    selectedDetail_ = i;
    QimRgbaImage blended;
    blendDetail(detailTextures_[size_t(i)], blended);
    for (const auto& entry : parts_) {
        entry.second->setDetailTexture(blended);
        entry.second->initGl(lightingTexture_);
    }
    return true;
}

void QanCompSamC::setDetailAmount(float amount)
{
    detailAmount_ = amount;
    // Re-selects the current texture so that every part gets the image blended at the new amount.
    selectDetailTexture(selectedDetail_);
}

void QanCompSamC::blendDetail(const QanDetailTexture& entry, QimRgbaImage& out) const
{
    const QimRgbaImage& source = entry.image;
    // Colour channels are blended, alpha is copied unchanged.
    out = QimRgbaImage(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        const QimRgba8* in = source.row(y);
        QimRgba8* row = out.writableRow(y);
        for (int x = 0; x < source.width(); ++x)
            row[x] = {blendChannel(in[x].r, detailAmount_), blendChannel(in[x].g, detailAmount_),
                      blendChannel(in[x].b, detailAmount_), in[x].a};
    }
}

void QanCompSamC::currentDetailImage(QimRgbaImage& out) const
{
    const QanDetailTexture& entry = detailTextures_[size_t(selectedDetail_)];
    // At amount 1 the image is deep-copied rather than passed through blendChannel.
    if (detailAmount_ != 1.0f)
        blendDetail(entry, out);
    else
        out = entry.image.deepCopy();
}

void QanCompSamC::dropFittedDetail()
{
    // The last entry is removed only while more than one remains, and a selection left past the
    // end falls back to 0.
    if (detailTextures_.size() > 1)
        detailTextures_.pop_back();
    fittedDetailJpeg_.clear();
    if (selectedDetail_ >= detailTextureCount())
        selectedDetail_ = 0;
}

void QanCompSamC::setActiveOverlays(const std::vector<std::string>& names)
{
    activeOverlays_ = names;
    rebuildOverlayLists();
}

void QanCompSamC::rebuildOverlayLists()
{
    // Rebuilt from every part in part-map order; a name offered by several parts appears once for
    // each of them.
    availableOverlays_.clear();
    for (const auto& entry : parts_) {
        const auto& names = entry.second->overlayNames();
        availableOverlays_.insert(availableOverlays_.end(), names.begin(), names.end());
    }
    const auto unavailable = [this](const std::string& name) {
        return std::find(availableOverlays_.begin(), availableOverlays_.end(), name) == availableOverlays_.end();
    };
    // Active names that no part offers any more are dropped before every part is given the
    // surviving list.
    activeOverlays_.erase(std::remove_if(activeOverlays_.begin(), activeOverlays_.end(), unavailable),
                          activeOverlays_.end());
    for (const auto& entry : parts_)
        entry.second->setOverlays(activeOverlays_);
}

bool QanCompSamC::loadPartTexture(const std::string& partName, const std::string& path)
{
    QanSurfMixC* p = part(partName);
    if (!p)
        return false;
    const bool loaded = p->setCustomTexture(path);
    // The part is re-initialised only when its texture was set.
    if (loaded)
        p->initGl(lightingTexture_);
    return loaded;
}

std::string QanCompSamC::partTextureFile(const std::string& partName) const
{
    const QanSurfMixC* p = part(partName);
    return p ? p->customTextureName() : std::string();
}

void QanCompSamC::reloadPartTexture(const std::string& partName)
{
    QanSurfMixC* p = part(partName);
    // Only a part that has a custom texture is cleared and re-initialised.
    if (!p || p->customTextureName().empty())
        return;
    p->clearCustomTexture();
    p->initGl(lightingTexture_);
}

void QanCompSamC::refreshPart(const std::string& partName)
{
    if (QanSurfMixC* p = part(partName)) {
        p->initGl(lightingTexture_);
        // Winding is set again after initGl, in the same order setTextureOption uses.
        p->setWinding(winding_);
    }
}

// References are sorted by name without regard to case; names that differ only in case share one.
void QanCompSamC::registerMorphTargets(const QanSurfMixC& p)
{
    std::vector<std::wstring> names;
    p.morphTargetNames(names);
    for (const std::wstring& name : names) {
        // A name matching an existing reference in any case adds a use; e.g. "Smile" present and a
        // part bringing "smile" raises its uses to 2; otherwise the name is inserted at its sorted
        // place with one use.
        const auto it = std::lower_bound(morphTargetRefs_.begin(), morphTargetRefs_.end(), name, lessIgnoringCase);
        if (it != morphTargetRefs_.end() && _wcsicmp(it->name.c_str(), name.c_str()) == 0)
            ++it->uses;
        else
            morphTargetRefs_.insert(it, {1, name});
    }
}

void QanCompSamC::releaseMorphTargets(const QanSurfMixC& p)
{
    std::vector<std::wstring> names;
    p.morphTargetNames(names);
    for (const std::wstring& name : names) {
        const auto it = std::lower_bound(morphTargetRefs_.begin(), morphTargetRefs_.end(), name, lessIgnoringCase);
        if (it == morphTargetRefs_.end() || it->name != name)
            continue;
        // The reference loses one use and is erased when none remain.
        if (--it->uses == 0)
            morphTargetRefs_.erase(it);
    }
}

void QanCompSamC::morphTargetName(int i, std::wstring& name) const
{
    name = i >= 0 && i < morphTargetCount() ? morphTargetRefs_[size_t(i)].name : std::wstring();
}

float QanCompSamC::morphTargetValue(int i) const
{
    if (i < 0 || i >= morphTargetCount())
        return 0.0f;
    float value = 0.0f;
    // The value comes from the first part in map order that reports the target; 0 when none does.
    for (const auto& entry : parts_)
        if (entry.second->morphTargetValue(morphTargetRefs_[size_t(i)].name, value))
            return value;
    return 0.0f;
}

void QanCompSamC::setMorphTargetValue(int i, float value)
{
    if (i < 0 || i >= morphTargetCount())
        return;
    for (const auto& entry : parts_)
        entry.second->setMorphTargetValue(morphTargetRefs_[size_t(i)].name, value);
    // Seams are welded after every part has moved, so that neighbouring parts meet again.
    weldSeams();
}

void QanCompSamC::setMorphTargetValues(const std::vector<std::wstring>& names, const std::vector<float>& values)
{
    if (names.size() != values.size())
        return;
    for (size_t k = 0; k < names.size(); ++k) {
        // Exact-case search; names without a matching reference are skipped.
        const auto it = std::find_if(morphTargetRefs_.begin(), morphTargetRefs_.end(),
                                     [&](const QanMorphTargetRef& ref) { return ref.name == names[k]; });
        if (it != morphTargetRefs_.end())
            setMorphTargetValue(int(it - morphTargetRefs_.begin()), values[k]);
    }
}

void QanCompSamC::resetMorphTargets()
{
    for (const auto& entry : parts_)
        entry.second->resetMorphTargets();
    weldSeams();
}

void QanCompSamC::listMorphTargets(std::vector<std::wstring>& names, std::vector<float>& values) const
{
    names.resize(morphTargetRefs_.size());
    values.resize(morphTargetRefs_.size());
    for (int i = 0; i < morphTargetCount(); ++i) {
        names[size_t(i)] = morphTargetRefs_[size_t(i)].name;
        values[size_t(i)] = morphTargetValue(i);
    }
}

void QanCompSamC::setLights(const std::vector<QanLight>& lights, bool shiny, bool textured)
{
    for (const auto& entry : parts_) {
        const QanSurfMaterial& m = entry.second->material();
        // Shiny wins over the textured flag; an untextured face gets fixed values, and only a
        // textured, non-shiny face uses each part's own material.
        if (shiny)
            entry.second->buildSpecularMap(1.5f, 1.5f, 0.1f, lights);
        else if (!textured)
            entry.second->buildSpecularMap(0.0f, 0.0f, 0.15f, lights);
        else
            entry.second->buildSpecularMap(m.fresnelLow, m.fresnelHigh, m.shininess, lights);
    }
}

void QanCompSamC::setTextureGamma(float gamma)
{
    for (const auto& entry : parts_)
        entry.second->setTextureGamma(gamma);
    // The texture channel is applied again so that the new gamma reaches the synthesised textures.
    applyChannel(QAN_TEXTURE, coeffs_);
}

float QanCompSamC::textureGamma() const
{
    // The parts are given their gamma together, so the first part's is every part's.
    return parts_.empty() ? QanSurfSamC::defaultTextureGamma : parts_.begin()->second->textureGamma();
}

void QanCompSamC::setWinding(bool flipped)
{
    // Without graphics only the parts' winding changes.
    if (graphics_)
        graphics_->setFrontFaceClockwise(flipped);
    for (const auto& entry : parts_)
        entry.second->setWinding(flipped);
    // Remembered so that refreshPart and setTextureOption give re-initialised parts the same
    // winding.
    winding_ = flipped;
}

void QanCompSamC::setTextureOption(int32_t lightingTexture)
{
    // Stored first so that later re-initialisations, such as selectDetailTexture's, use the same
    // option.
    lightingTexture_ = lightingTexture;
    for (const auto& entry : parts_) {
        entry.second->initGl(lightingTexture);
        entry.second->setWinding(winding_);
    }
    // Both channels are applied again after every part has been re-initialised.
    applyBoth();
}
