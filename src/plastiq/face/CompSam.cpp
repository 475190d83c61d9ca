/*
 * Keeps a composite face made of mesh parts keyed by the base name of each part's TRI path,
 * together with one coefficient set, a basis id per channel and seam links between parts. Adding a
 * part loads its mesh and optional files, checks its morph bases against the model's, registers
 * morph targets and links its seams. Removing a part undoes those steps. Coefficients are applied
 * to every part; a shape application welds seam normals and records the shape, so repeating it is
 * skipped. Any change to the part set clears shapeApplied_.
 */
#include "plastiq/face/CompSam.h"

#include "common/FilePaths.h"
#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "plastiq/face/Vec3.h"
#include "plastiq/face/WorkPhases.h"

#include <algorithm>
#include <functional>
#include <new>

namespace ids = internal_error_ids;

namespace {

// Parts with more vertices than this are never seam-linked.
constexpr int kMaxSeamLinkedVertices = 999;
// A relative tolerance, multiplied by the part's largest bounding extent in linkSeams.
constexpr float kSeamTolerance = 1.1920929e-05f;

// The part name of a path: its base name, without folder and extension.
std::string partName(const std::string& path)
{
    std::string dir, base, ext;
    // If the path cannot be split, the whole string is the name.
    return qutSplitPath(path, dir, base, ext) ? base : path;
}

// Every channel 64: a detail that changes nothing.
QimRgbaImage neutralDetail()
{
    return QimRgbaImage(256, 256, 64.0);
}

std::vector<int32_t> allSeamVertices(const QanSurfTopologyC& part)
{
    std::vector<int32_t> vertices;
    for (int i = 0; i < part.seamCount(); ++i) {
        std::vector<int32_t> seam;
        part.seam(seam, i);
        vertices.insert(vertices.end(), seam.begin(), seam.end());
    }
    return vertices;
}

float largestExtent(const std::vector<QanVec3f>& points)
{
    if (points.empty())
        return 0.0f;
    QanVec3f min = points[0], max = points[0];
    for (const QanVec3f& p : points)
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    // For example, points spanning 2 x 5 x 3 give 5.
    return std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
}

} // namespace

QanCompSamC::QanCompSamC()
{
    // Index 0 of the detail list is always this neutral entry.
    detailTextures_.push_back({L"(None)", neutralDetail()});
}

QanCompSamC::~QanCompSamC() = default;

std::unique_ptr<QanSurfMixC> QanCompSamC::makePart() const
{
    return graphics_ ? graphics_->makePart() : std::make_unique<QanSurfMixC>();
}

QanSurfMixC* QanCompSamC::part(const std::string& name) const
{
    const auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second.get();
}

bool QanCompSamC::addPart(const QanPartFiles& files)
{
    const std::string name = partName(files.tri);
    // A second file with the same base name, even from another folder, is not loaded and still
    // returns true.
    if (parts_.count(name))
        return true;
    std::unique_ptr<QanSurfMixC> created;
    // Only allocation failure is caught here.
    try {
        created = makePart();
    } catch (const std::bad_alloc&) {
        internalError(ids::compSamPartOutOfMemory);
        lastErrorSetCode(LE_OUT_OF_MEMORY);
        return false;
    }
    if (!created->loadMesh(files.tri))
        return false;
    QanSurfMixC& added = *created;
    // Created once, on the first part, and shared by every later part as a raw pointer.
    if (!helper_)
        helper_ = std::make_unique<QanHelperThread>();
    added.lendHelper(helper_.get());
    // Inserted before the optional files load, and erased again if they fail, before morph
    // registration or seam linking.
    parts_[name] = std::move(created);
    shapeApplied_ = false;
    if (!loadPartFiles(added, files)) {
        parts_.erase(name);
        return false;
    }
    registerMorphTargets(added);
    rebuildOverlayLists();
    linkSeams(name);
    return true;
}

// Texture, grid, morphs, keywords and detail of a part already in the map. A texture or morph
// file that fails to load is not fatal; morphs of another model set are.
bool QanCompSamC::loadPartFiles(QanSurfMixC& part, const QanPartFiles& files)
{
    bool gridLoaded = false;
    // A grid is tried only after a texture has loaded.
    if (!files.texture.empty() && part.loadTexture(files.texture) && !files.grid.empty())
        gridLoaded = part.loadTexCoordGrid(files.grid);
    const auto compatible = [&](int channel, const std::string& path) {
        // Compatibility is checked only when the morph file loaded; a morph file that fails to
        // load is simply skipped.
        if (adoptBasisId(channel, part))
            return true;
        lastErrorSet(LE_INCOMPATIBLE_MODEL, path);
        return false;
    };
    if (!files.egm.empty() && part.loadGeometryMorphs(files.egm, false) && !compatible(QAN_SHAPE, files.egm))
        return false;
    if (!files.egt.empty() && part.loadTextureMorphs(files.egt) && !compatible(QAN_TEXTURE, files.egt))
        return false;
    QutKeywordFileC keywords;
    if (!files.keywords.empty() && keywords.load(files.keywords)) {
        part.readKeywords(keywords);
        part.readMaterial(keywords);
    }
    if (gridLoaded) {
        QimRgbaImage detail;
        currentDetailImage(detail);
        part.setDetailTexture(detail);
    }
    return true;
}

bool QanCompSamC::addPartFromBase(const std::string& base)
{
    if (!qutFileExists(base + ".tri"))
        return false;
    const auto existing = [&base](const char* extension) {
        const std::string path = base + extension;
        return qutFileExists(path) ? path : std::string();
    };
    QanPartFiles files;
    files.tri = base + ".tri";
    // The first existing file in this order wins, so .bmp is preferred over .tga.
    for (const char* extension : {".bmp", ".tga", ".tif", ".jpg"})
        if (files.texture.empty())
            files.texture = existing(extension);
    files.egm = existing(".egm");
    files.egt = existing(".egt");
    files.keywords = existing(".qx3d");
    // A grid only makes sense with texture morphs to warp detail into.
    files.grid = files.egt.empty() ? std::string() : existing(".qim");
    return addPart(files);
}

void QanCompSamC::removePart(const std::string& pathOrName)
{
    // Accepts either a path or a bare name, since both reduce to the same base name.
    const std::string name = partName(pathOrName);
    const auto it = parts_.find(name);
    if (it == parts_.end())
        return;
    releaseMorphTargets(*it->second);
    unlinkPart(name);
    parts_.erase(it);
    shapeApplied_ = false;
    rebuildOverlayLists();
}

void QanCompSamC::removeAllParts()
{
    // By map key: a name with a dot in it would not survive being reduced to a base name again.
    while (!parts_.empty()) {
        const auto it = parts_.begin();
        releaseMorphTargets(*it->second);
        unlinkPart(it->first);
        parts_.erase(it);
    }
    shapeApplied_ = false;
    rebuildOverlayLists();
}

void QanCompSamC::unlinkPart(const std::string& name)
{
    seamLinks_.erase(name);
    // Removes links from other parts that point into the removed part. Vertices and parts left
    // with no links are pruned, so weldSeams visits only live links.
    for (auto entry = seamLinks_.begin(); entry != seamLinks_.end();) {
        auto& vertices = entry->second;
        for (auto vertex = vertices.begin(); vertex != vertices.end();) {
            auto& links = vertex->second;
            links.erase(
                std::remove_if(links.begin(), links.end(), [&](const QanSeamLink& l) { return l.part == name; }),
                links.end());
            vertex = links.empty() ? vertices.erase(vertex) : std::next(vertex);
        }
        entry = vertices.empty() ? seamLinks_.erase(entry) : std::next(entry);
    }
}

void QanCompSamC::listPartNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& entry : parts_)
        names.push_back(entry.first);
}

bool QanCompSamC::partHasTexCoords(const std::string& name) const
{
    const QanSurfMixC* p = part(name);
    return p && !p->texCoords().empty();
}

int QanCompSamC::polygonCount() const
{
    int count = 0;
    // A quad counts as one polygon here.
    for (const auto& entry : parts_)
        count += entry.second->triangleCount() + entry.second->quadCount();
    return count;
}

int QanCompSamC::vertexCount() const
{
    int count = 0;
    for (const auto& entry : parts_)
        count += entry.second->vertexCount();
    return count;
}

void QanCompSamC::boundingBox(QanVec3f& min, QanVec3f& max) const
{
    // When no part reports a box, the caller gets the unit box.
    min = {0.0f, 0.0f, 0.0f};
    max = {1.0f, 1.0f, 1.0f};
    bool first = true;
    for (const auto& entry : parts_) {
        QanVec3f partMin, partMax;
        if (!entry.second->boundingBox(partMin, partMax))
            continue;
        for (int k = 0; k < 3; ++k) {
            // The first part that reports a box seeds both corners.
            min[k] = first ? partMin[k] : std::min(min[k], partMin[k]);
            max[k] = first ? partMax[k] : std::max(max[k], partMax[k]);
        }
        first = false;
    }
}

bool QanCompSamC::setCoeffs(const QanCoeffSet& coeffs)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    // Every block's row count must match the current one. For example, a model with 40 symmetric
    // shape morphs refuses a set whose block has 30 rows.
    for (int b = 0; b < 4; ++b)
        if (coeffs.block(b).rows() != coeffs_.block(b).rows()) {
            lastErrorSetCode(LE_INCOMPATIBLE_MODEL);
            return false;
        }
    coeffs_ = coeffs;
    applyBoth();
    return true;
}

void QanCompSamC::clearCoeffBlock(int channel, int symmetry)
{
    if (!internalCheck(channel >= 0 && channel <= 1, ids::compSamClearBlockChannel) ||
        !internalCheck(symmetry >= 0 && symmetry <= 1, ids::compSamClearBlockSymmetry))
        return;
    coeffs_.block(channel, symmetry).setZero();
    // Clearing a shape block changes the coefficients, so the stored applied shape no longer
    // matches and the shape is applied again.
    applyChannel(channel, coeffs_);
}

bool QanCompSamC::shapeIsApplied(const QanCoeffSet& coeffs) const
{
    return shapeApplied_ && coeffs.block(QAN_SHAPE, 0) == appliedShape_[0] &&
           coeffs.block(QAN_SHAPE, 1) == appliedShape_[1];
}

void QanCompSamC::applyChannel(int channel, const QanCoeffSet& coeffs)
{
    // The shape of these coefficients is there already, welded: a locked pair of the Generate
    // page moves one channel and then the other, and each move applies both.
    if (channel == QAN_SHAPE && shapeIsApplied(coeffs))
        return;
    for (const auto& entry : parts_)
        entry.second->applyCoeffs(channel, coeffs);
    if (channel == QAN_SHAPE) {
        // Welding comes after every part has its new shape, because it averages normals across
        // parts.
        weldSeams();
        appliedShape_[0] = coeffs.block(QAN_SHAPE, 0);
        appliedShape_[1] = coeffs.block(QAN_SHAPE, 1);
        shapeApplied_ = true;
    }
}

void QanCompSamC::applyBoth()
{
    // A shape already there leaves the helper's share of a texture at half, with nothing beside.
    if (shapeIsApplied(coeffs_)) {
        applyChannel(QAN_TEXTURE, coeffs_);
        return;
    }
    // The shape is synthesised while the helper thread synthesises its share of a large texture,
    // or after the textures when no part shares one.
    bool shapeApplied = false;
    const std::function<void()> shape = [&] {
        applyChannel(QAN_SHAPE, coeffs_);
        shapeApplied = true;
    };
    // Each part is offered the shape callback until one runs it. After that, the rest apply their
    // texture alone.
    for (const auto& entry : parts_) {
        if (shapeApplied)
            entry.second->applyCoeffs(QAN_TEXTURE, coeffs_);
        else
            entry.second->applyTextureBeside(coeffs_, shape);
    }
    if (!shapeApplied)
        shape();
}

bool QanCompSamC::adoptBasisId(int channel, const QanSurfSamC& part)
{
    int32_t& model = channel == QAN_SHAPE ? geometryBasisId_ : textureBasisId_;
    const int32_t own = channel == QAN_SHAPE ? part.geometryBasisId() : part.textureBasisId();
    // For example, with a model id of 7, parts with id 0 or 7 are accepted and a part with id 9 is
    // refused.
    if (model != 0)
        return own == 0 || own == model;
    // The first part with a non-zero id fixes the model's id. It also resizes this channel's
    // blocks to its morph counts, dropping earlier coefficients of that channel.
    if (own != 0) {
        model = own;
        for (int symmetry = 0; symmetry < 2; ++symmetry)
            coeffs_.block(channel, symmetry) = qanZeroColumn(uint32_t(part.morphCount(channel, symmetry)));
    }
    return true;
}

// Links seam vertices of a new part to the coinciding seam vertices of the other parts, so that
// welding can give both sides one normal. Links are stored under the later part only.
void QanCompSamC::linkSeams(const std::string& name)
{
    QanSurfMixC& p = *parts_.at(name);
    // findSeams runs before the part-count test, so even a lone part finds its seams, and parts
    // added later can link to it.
    if (p.vertexCount() > kMaxSeamLinkedVertices || p.findSeams() == 0 || parts_.size() < 2)
        return;
    const std::vector<int32_t> own = allSeamVertices(p);
    const float tolerance = kSeamTolerance * largestExtent(p.basePositions());
    for (const auto& [otherName, other] : parts_) {
        if (otherName == name || other->seamCount() == 0)
            continue;
        const std::vector<int32_t> theirs = allSeamVertices(*other);
        for (int32_t v : own) {
            const QanVec3f& position = p.basePositions()[size_t(v)];
            for (int32_t w : theirs)
                if (qanLength(other->basePositions()[size_t(w)] - position) <= tolerance) {
                    // Each own vertex links to at most one vertex per other part: the first one
                    // found within tolerance.
                    seamLinks_[name][v].push_back({otherName, w});
                    break;
                }
        }
    }
}

void QanCompSamC::weldSeams()
{
    const QanPhaseScope phase(qanPhaseNormals);
    for (const auto& [name, vertices] : seamLinks_) {
        QanSurfMixC* p = part(name);
        if (!p)
            continue;
        for (const auto& [v, links] : vertices) {
            // The mean of the part's own normal and every linked normal, not renormalised. With
            // one link, count is 2 and the sum is halved.
            QanVec3f sum = p->renderVertices()[size_t(v)].normal;
            int count = 1;
            for (const QanSeamLink& link : links)
                if (const QanSurfMixC* q = part(link.part)) {
                    sum += q->renderVertices()[size_t(link.vertex)].normal;
                    ++count;
                }
            const QanVec3f mean = (1.0f / float(count)) * sum;
            // Both sides receive the same mean, so the seam shades without a visible break.
            p->setRenderNormal(v, mean);
            for (const QanSeamLink& link : links)
                if (QanSurfMixC* q = part(link.part))
                    q->setRenderNormal(link.vertex, mean);
        }
    }
}

void QanCompSamC::render(bool wireframe, bool textured, bool smooth) const
{
    const QanPhaseScope phase(qanPhaseDrawing);
    // Opaque parts draw first, then alpha parts. The last flag is true only in the opaque pass,
    // and only when shadingMode_ is non-zero.
    for (bool alphaPass : {false, true})
        for (const auto& entry : parts_)
            if (entry.second->material().alphaRender == alphaPass)
                entry.second->render(wireframe, textured, smooth, true, !alphaPass && shadingMode_ != 0);
}
