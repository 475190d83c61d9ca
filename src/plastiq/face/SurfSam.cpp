#include "plastiq/face/SurfSam.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "common/PowerOfTwo.h"
#include "plastiq/face/Vec3.h"
#include "plastiq/face/WeightedRow.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/image/QimBilinearSampler.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/image/QimImgOps.h"
#include "plastiq/image/QimQimFile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ids = internal_error_ids;

namespace {

// Textures of at least this many texels are synthesised in two halves, one on the helper thread.
constexpr int kSharedTexelsAtLeast = 256 * 256;
constexpr char kEgtSizeText[] = "Mean texture dimensions are not an integer multiple of EGT dimensions";

bool isWhole(float f)
{
    return f >= 1.0f && f == std::floor(f);
}

bool isNeutralDetail(const QimRgbaImage& detail)
{
    for (int y = 0; y < detail.height(); ++y) {
        const QimRgba8* row = detail.row(y);
        for (int x = 0; x < detail.width(); ++x)
            if (row[x].r != 64 || row[x].g != 64 || row[x].b != 64)
                return false;
    }
    return true;
}

void clearDetail(QimRgbaImage& source, QimRgbaImage& adjusted)
{
    source = QimRgbaImage();
    adjusted = QimRgbaImage();
}

// Linear weights of the bilinear enlargement along one axis: the sample k0 gets `first`.
struct AxisSample {
    int k0;
    int k1;
    float first;
};

// Both samples are clamped into the plane: after an unequal factor has been reported, the
// columns are placed by the rows' factor and may run past the plane's width.
AxisSample placeSample(int target, float factor, int size)
{
    const float u = (float(target) + 0.5f) / factor;
    const int k = int(u + 0.5f);
    return {std::clamp(k - 1, 0, size - 1), std::min(k, size - 1), float(k) + 0.5f - u};
}

// The factor by which a morph-size plane of w x h is enlarged to the mean's wide x high: the rows'
// factor, which carries on where the columns' differs (reported); nothing when the rows' factor is
// not whole.
std::optional<float> enlargementFactor(int w, int h, int wide, int high)
{
    const float fy = h > 0 ? float(high) / float(h) : 0.0f;
    const float fx = w > 0 ? float(wide) / float(w) : 0.0f;
    if (isWhole(fy) && isWhole(fx) && fx == fy)
        return fy;
    lastErrorSet(LE_INCOMPATIBLE_MODEL, kEgtSizeText);
    internalError(ids::surfSamUpsampleFactor);
    if (!isWhole(fy) || w == 0)
        return std::nullopt;
    return fy;
}

struct RowSpan {
    int first;
    int end;
};

// The morph-size rows that the enlarged rows of `enlarged` blend (sample rows grow with the row).
RowSpan morphRowsBlended(RowSpan enlarged, float factor, int h)
{
    return {placeSample(enlarged.first, factor, h).k0, placeSample(enlarged.end - 1, factor, h).k1 + 1};
}

// Some rows of a morph-size plane of width x height: row r (within `rows`) starts at
// data + (r - rows.first) x stride.
struct MorphRows {
    const float* data;
    int stride;
    int width;
    int height;
    RowSpan rows;
};

// The rows `enlarged` of out = mean + the bilinear enlargement of the morph-size plane, from the
// morph rows they blend. Each row is computed alone, so rows computed in parts are the same bits.
void enlargeRowsAddMean(const MorphRows& sum, float factor, const QimFloatImage& mean, QimFloatImage& out,
                        RowSpan enlarged, std::vector<float>& widened)
{
    const int wide = mean.width();
    // Every row places its columns alike: placed once, not once per pixel.
    std::vector<AxisSample> cols(size_t(std::max(wide, 0)));
    for (int j = 0; j < wide; ++j)
        cols[size_t(j)] = placeSample(j, factor, sum.width);
    // Each morph-size row enlarged along its columns once: every output row blends two of them,
    // and each is shared by the output rows of its neighbourhood.
    widened.resize(size_t(sum.rows.end - sum.rows.first) * size_t(std::max(wide, 0)));
    for (int r = sum.rows.first; r < sum.rows.end; ++r) {
        const float* source = sum.data + size_t(r - sum.rows.first) * size_t(sum.stride);
        float* target = widened.data() + size_t(r - sum.rows.first) * size_t(wide);
        for (int j = 0; j < wide; ++j) {
            const AxisSample& col = cols[size_t(j)];
            target[j] = col.first * source[col.k0] + (1.0f - col.first) * source[col.k1];
        }
    }
    for (int i = enlarged.first; i < enlarged.end; ++i) {
        const AxisSample row = placeSample(i, factor, sum.height);
        const float* top = widened.data() + size_t(row.k0 - sum.rows.first) * size_t(wide);
        const float* bottom = widened.data() + size_t(row.k1 - sum.rows.first) * size_t(wide);
        const float* base = mean.row(i);
        float* target = out.writableRow(i);
        for (int j = 0; j < wide; ++j)
            target[j] = base[j] + (row.first * top[j] + (1.0f - row.first) * bottom[j]);
    }
}

} // namespace

bool qanUpsampleAddMean(const QimFloatImage& morphSum, const QimFloatImage& mean, QimFloatImage& out)
{
    const int h = morphSum.height();
    const std::optional<float> factor = enlargementFactor(morphSum.width(), h, mean.width(), mean.height());
    if (!factor)
        return false;
    // Every pixel is written: an output of the right size keeps its memory (it may still share
    // it with the mean, which the first write then leaves alone).
    out.resize(mean.width(), mean.height());
    const MorphRows all = {morphSum.row(0), morphSum.widthStep() / int(sizeof(float)), morphSum.width(), h, {0, h}};
    std::vector<float> widened;
    enlargeRowsAddMean(all, *factor, mean, out, {0, mean.height()}, widened);
    return true;
}

bool qanUpsampleGrid(int factor, const QanTexCoordGrid& grid, QanTexCoordGrid& out)
{
    if (factor <= 0)
        return false;
    if (factor == 1) {
        out = grid;
        return true;
    }
    const int rows = int(grid.rows()), cols = int(grid.cols());
    out = QanTexCoordGrid(uint32_t(rows * factor), uint32_t(cols * factor));
    const auto place = [](int target, int count, int f) {
        const float y = (float(target) + 0.5f) / float(count * f) * float(count) - 0.5f;
        const int h = int(y + 1.0f);
        return AxisSample{std::clamp(h - 1, 0, count - 1), std::clamp(h, 0, count - 1), float(h) - y};
    };
    for (int i = 0; i < rows * factor; ++i) {
        const AxisSample r = place(i, rows, factor);
        for (int j = 0; j < cols * factor; ++j) {
            const AxisSample c = place(j, cols, factor);
            const struct {
                int row, col;
                float weight;
            } corners[4] = {{r.k0, c.k0, r.first * c.first},
                            {r.k0, c.k1, r.first * (1.0f - c.first)},
                            {r.k1, c.k0, (1.0f - r.first) * c.first},
                            {r.k1, c.k1, (1.0f - r.first) * (1.0f - c.first)}};
            float u = 0.0f, v = 0.0f, total = 0.0f;
            for (const auto& corner : corners) {
                const QanUv& cell = grid(uint32_t(corner.row), uint32_t(corner.col));
                if (cell[0] == -1.0f && cell[1] == -1.0f)
                    continue;
                u += corner.weight * cell[0];
                v += corner.weight * cell[1];
                total += corner.weight;
            }
            out(uint32_t(i), uint32_t(j)) = total > 0.0f ? QanUv{u / total, v / total} : QanUv{-1.0f, -1.0f};
        }
    }
    return true;
}

bool qanWarpDetail(const QanTexCoordGrid& grid, const QimRgbaImage& detail, QimRgbaImage& out)
{
    if (grid.empty() || detail.width() <= 0 || detail.height() <= 0)
        return false;
    const int width = detail.width(), height = detail.height();
    const int factor = std::max(width / 256, 1);
    QanTexCoordGrid fine;
    if (!qanUpsampleGrid(factor, grid, fine))
        return false;
    out = QimRgbaImage(int(fine.cols()), int(fine.rows()));
    const auto axis = [](float position, int size) {
        // Truncation, with a negative fraction raised by 1 (the index stays).
        const int i = int(position);
        float f = position - float(i);
        if (f < 0.0f)
            f += 1.0f;
        return AxisSample{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), 1.0f - f};
    };
    for (uint32_t r = 0; r < fine.rows(); ++r) {
        QimRgba8* row = out.writableRow(int(r));
        for (uint32_t c = 0; c < fine.cols(); ++c) {
            const QanUv& uv = fine(r, c);
            if (uv[0] == -1.0f && uv[1] == -1.0f) {
                row[c] = {64, 64, 64, 64};
                continue;
            }
            const AxisSample x = axis(float(width) * uv[0] - 0.5f, width);
            const AxisSample y = axis(float(height) * (1.0f - uv[1]) - 0.5f, height);
            const QimRgba8 p00 = detail.pixel(x.k0, y.k0), p10 = detail.pixel(x.k1, y.k0);
            const QimRgba8 p01 = detail.pixel(x.k0, y.k1), p11 = detail.pixel(x.k1, y.k1);
            const auto blend = [&](unsigned char QimRgba8::*channel) {
                const float top = x.first * float(p00.*channel) + (1.0f - x.first) * float(p10.*channel);
                const float bottom = x.first * float(p01.*channel) + (1.0f - x.first) * float(p11.*channel);
                return static_cast<unsigned char>(
                    std::clamp(y.first * top + (1.0f - y.first) * bottom + 0.5f, 0.0f, 255.0f));
            };
            row[c] = {blend(&QimRgba8::r), blend(&QimRgba8::g), blend(&QimRgba8::b), blend(&QimRgba8::a)};
        }
    }
    return true;
}

QimRgbaImage qanModulateDetail(const QimRgbaImage& texture, const QimRgbaImage& detail)
{
    const int wT = texture.width(), hT = texture.height(), wD = detail.width(), hD = detail.height();
    if (wD == 0 || hD == 0 || hT == 0 || float(wD) / float(hD) != float(wT) / float(hT))
        return texture.deepCopy();
    const QimRgbaImage& larger = wD > wT ? detail : texture;
    const int width = larger.width(), height = larger.height();
    QimBilinearSamplerC sampleTexture(unsigned(wT), unsigned(hT), size_t(texture.widthStep()), unsigned(width / wT));
    QimBilinearSamplerC sampleDetail(unsigned(wD), unsigned(hD), size_t(detail.widthStep()), unsigned(width / wD));
    QimRgbaImage result(width, height);
    for (int y = 0; y < height; ++y) {
        QimRgba8* row = result.writableRow(y);
        for (int x = 0; x < width; ++x) {
            sampleTexture.moveTo(unsigned(x), unsigned(y));
            sampleDetail.moveTo(unsigned(x), unsigned(y));
            unsigned char c[3];
            for (unsigned k = 0; k < 3; ++k) {
                // 64 is neutral: the detail scales the texture by value / 64.
                const unsigned product = (sampleTexture.sample(texture.pixels(), k) & 255u) *
                                         (sampleDetail.sample(detail.pixels(), k) & 255u);
                c[k] = static_cast<unsigned char>(std::min(255u, product >> 6));
            }
            row[x] = {c[0], c[1], c[2], 255};
        }
    }
    return result;
}

QanSurfSamC::QanSurfSamC()
{
    buildGammaTable(defaultTextureGamma);
}

bool QanSurfSamC::loadMesh(const std::string& file)
{
    if (!QanSurfaceC::loadMesh(file))
        return false;
    basePositions_ = positions();
    return true;
}

bool QanSurfSamC::loadTexture(const std::string& file)
{
    if (!QanSurfaceC::loadTexture(file))
        return false;
    for (unsigned k = 0; k < 3; ++k) {
        qimExtractChannel(k, texture(), meanPlanes_[k]);
        fullPlanes_[k] = meanPlanes_[k];
    }
    clearDetail(detailSource_, detailAdjusted_);
    return true;
}

bool QanSurfSamC::loadTexCoordGrid(const std::string& path)
{
    if (!qimLoadQimFile(path, writableTexCoordGrid()))
        return false;
    clearDetail(detailSource_, detailAdjusted_);
    return true;
}

bool QanSurfSamC::loadGeometryMorphs(const std::string& path, bool truncate)
{
    int32_t basisId = 0;
    std::vector<QanGeometryMorph> morphs[2];
    if (!qanReadEgmFile(path, basisId, morphs[0], morphs[1]))
        return false;
    internalCheck(!morphs[0].empty() || !morphs[1].empty(), ids::surfSamEgmEmpty);
    const size_t g = size_t(vertexCount()) + size_t(extraVertexCount());
    for (auto& set : morphs) {
        if (set.empty())
            continue;
        if (truncate && set.front().size() > g)
            for (QanGeometryMorph& morph : set)
                morph.resize(std::min(morph.size(), g));
        if (set.front().size() != g) {
            internalError(ids::surfSamEgmVertexCount);
            lastErrorSet(LE_INCOMPATIBLE_MODEL, path);
            return false;
        }
    }
    geometryMorphs_[0] = std::move(morphs[0]);
    geometryMorphs_[1] = std::move(morphs[1]);
    geometryBasisId_ = basisId;
    return true;
}

bool QanSurfSamC::loadTextureMorphs(const std::string& path)
{
    if (!meanPlanes_[0].allocated())
        return false;
    int32_t basisId = 0;
    std::vector<QanEgtMorph> morphs[2];
    if (!qanReadEgtFile(path, basisId, morphs[0], morphs[1]))
        return false;
    if (!internalCheck(!morphs[0].empty() || !morphs[1].empty(), ids::surfSamEgtEmpty))
        return false;
    const QanEgtPlane& plane = (morphs[0].empty() ? morphs[1] : morphs[0]).front().planes[0];
    const float rows = plane.height() ? float(meanPlanes_[0].height()) / float(plane.height()) : 0.0f;
    const float cols = plane.width() ? float(meanPlanes_[0].width()) / float(plane.width()) : 0.0f;
    if (!isWhole(rows) || !isWhole(cols)) {
        lastErrorSet(LE_INCOMPATIBLE_MODEL, path + kEgtSizeText);
        return false;
    }
    textureMorphs_[0] = std::move(morphs[0]);
    textureMorphs_[1] = std::move(morphs[1]);
    setTextureGamma(defaultTextureGamma);
    for (int s = 0; s < 2; ++s)
        lastTextureCoeffs_[s] = qanZeroColumn(uint32_t(textureMorphs_[s].size()));
    textureBasisId_ = basisId;
    textureDirty_ = true;
    return true;
}

int QanSurfSamC::morphCount(int kind, int symmetry) const
{
    // A kind above 1 is reported here and, like any other unknown kind, again below.
    internalCheck(kind <= QAN_TEXTURE_MORPHS, ids::surfSamMorphCountKind);
    if (!internalCheck(symmetry >= 0 && symmetry <= 1, ids::surfSamMorphCountSymmetry))
        return 0;
    switch (kind) {
    case QAN_GEOMETRY_MORPHS:
        return int(geometryMorphs_[symmetry].size());
    case QAN_TEXTURE_MORPHS:
        return int(textureMorphs_[symmetry].size());
    default:
        internalError(ids::surfSamMorphCountOtherKind);
        return 0;
    }
}

void QanSurfSamC::applyCoeffs(int channel, const QanCoeffSet& coeffs)
{
    // A channel above 1 is reported here and, like any other unknown channel, again below.
    internalCheck(channel <= QAN_TEXTURE, ids::surfSamApplyChannel);
    if (channel == QAN_SHAPE) {
        applyShapeCoeffs(coeffs);
        return;
    }
    if (channel != QAN_TEXTURE) {
        internalError(ids::surfSamApplyOtherChannel);
        return;
    }
    applyTexture(coeffs, nullptr);
}

void QanSurfSamC::applyTextureBeside(const QanCoeffSet& coeffs, const std::function<void()>& beside)
{
    applyTexture(coeffs, &beside);
}

void QanSurfSamC::applyTexture(const QanCoeffSet& coeffs, const std::function<void()>* beside)
{
    const TextureSynthesis synthesis = applyTextureCoeffs(coeffs, beside);
    if (synthesis == TextureSynthesis::assembled) {
        // The rows were assembled and composed with their synthesis: the work image is the base.
        writableBaseTexture() = workImage_;
        textureChanged();
        uploadTexture();
        textureDirty_ = false;
    } else if (synthesis == TextureSynthesis::synthesised || textureDirty_) {
        finishTexture();
        textureDirty_ = false;
    }
}

void QanSurfSamC::applyShapeCoeffs(const QanCoeffSet& coeffs)
{
    const QanPhaseScope phase(qanPhaseGeometry);
    if (geometryMorphs_[0].empty() && geometryMorphs_[1].empty())
        return;
    for (int s = 0; s < 2; ++s)
        if (!internalCheck(coeffs.block(QAN_SHAPE, s).rows() == geometryMorphs_[s].size(), ids::surfSamShapeCoeffCount))
            return;
    std::vector<QanVec3f>& positionsOut = writablePositions();
    std::vector<QanVec3f>& extras = writableExtraVertices();
    positionsOut = basePositions_;
    extras = extraVerticesLoaded();
    const size_t vertices = positionsOut.size();
    for (int s = 0; s < 2; ++s) {
        const QanBlock& block = coeffs.block(QAN_SHAPE, s);
        for (size_t j = 0; j < geometryMorphs_[s].size(); ++j) {
            const float c = block(uint32_t(j), 0);
            if (c == 0.0f)
                continue;
            const QanGeometryMorph& morph = geometryMorphs_[s][j];
            for (size_t v = 0; v < vertices; ++v)
                positionsOut[v] += c * morph[v];
            for (size_t k = 0; k < extras.size(); ++k)
                extras[k] += c * morph[vertices + k];
        }
    }
    applyMorphTargets();
}

QanSurfSamC::TextureSynthesis QanSurfSamC::applyTextureCoeffs(const QanCoeffSet& coeffs,
                                                              const std::function<void()>* beside)
{
    const QanPhaseScope phase(qanPhaseTexture);
    if (textureMorphs_[0].empty() && textureMorphs_[1].empty())
        return TextureSynthesis::none;
    for (int s = 0; s < 2; ++s)
        if (!internalCheck(coeffs.block(QAN_TEXTURE, s).rows() == textureMorphs_[s].size(),
                           ids::surfSamTextureCoeffCount))
            return TextureSynthesis::none;
    if (coeffs.block(QAN_TEXTURE, 0) == lastTextureCoeffs_[0] &&
        coeffs.block(QAN_TEXTURE, 1) == lastTextureCoeffs_[1] && !textureDirty_)
        return TextureSynthesis::none;
    const QanEgtPlane& size = firstTexturePlane();
    const int wide = meanPlanes_[0].width(), high = meanPlanes_[0].height();
    const std::optional<float> factor = enlargementFactor(int(size.width()), int(size.height()), wide, high);
    bool assembled = false;
    if (factor) {
        for (QimFloatImage& plane : fullPlanes_) {
            plane.resize(wide, high);
            // A plane still sharing the mean's pixels takes its own copy here, before two threads
            // write its rows: the copy on first write is not safe from both at once.
            plane.writableRow(0);
        }
        // A texture shown as its planes through gamma is assembled and composed by each part of
        // the rows right after their synthesis, while they are still in the cache.
        assembled = !customImage_.allocated() && !detailModulates(wide) && prepareCopiedComposition(wide, high);
        if (assembled)
            prepareWorkImage(wide, high);
        const auto rows = [&](int first, int end, TextureScratch& scratch) {
            return [this, &coeffs, &factor, first, end, &scratch, assembled] {
                synthesiseTextureRows(coeffs, *factor, first, end, scratch);
                if (assembled) {
                    qanMapPlaneRowsThroughGamma(gammaTable_, fullPlanes_, workImage_, first, end);
                    copyComposedRows(workImage_, first, end);
                }
            };
        };
        // The helper's wake-up costs about a third of a millisecond under Wine: only a large
        // texture gains from its half.
        if (helper_ != nullptr && wide * high >= kSharedTexelsAtLeast) {
            // Work run beside takes about half the time of the helper's half (the shape synthesis
            // of a face): the helper then takes two thirds of the rows.
            const int split = beside != nullptr ? 2 * high / 3 : high / 2;
            const std::function<void()> own = rows(split, high, ownScratch_);
            helper_->runBeside(rows(0, split, helperScratch_), [&] {
                if (beside != nullptr)
                    (*beside)();
                own();
            });
        } else {
            rows(0, high, ownScratch_)();
        }
    }
    lastTextureCoeffs_[0] = coeffs.block(QAN_TEXTURE, 0);
    lastTextureCoeffs_[1] = coeffs.block(QAN_TEXTURE, 1);
    return assembled ? TextureSynthesis::assembled : TextureSynthesis::synthesised;
}

const QanEgtPlane& QanSurfSamC::firstTexturePlane() const
{
    return (textureMorphs_[0].empty() ? textureMorphs_[1] : textureMorphs_[0]).front().planes[0];
}

void QanSurfSamC::synthesiseTextureRows(const QanCoeffSet& coeffs, float factor, int first, int end,
                                        TextureScratch& scratch)
{
    if (first >= end)
        return;
    const QanEgtPlane& size = firstTexturePlane();
    const int w = int(size.width()), h = int(size.height());
    const RowSpan rows = morphRowsBlended({first, end}, factor, h);
    // The morph rows are summed into the memory of this part of the rows alone, so that two parts
    // of the texture never write the same memory: both sum the morph row at their border, to the
    // same bits.
    std::vector<float>& summed = scratch.summed;
    for (size_t k = 0; k < 3; ++k) {
        summed.assign(size_t(rows.end - rows.first) * size_t(w), 0.0f);
        for (int s = 0; s < 2; ++s)
            for (size_t j = 0; j < textureMorphs_[s].size(); ++j) {
                const float c = coeffs.block(QAN_TEXTURE, s)(uint32_t(j), 0);
                if (c == 0.0f)
                    continue;
                const float weight = c * textureMorphs_[s][j].scale;
                const QanEgtPlane& plane = textureMorphs_[s][j].planes[k];
                for (int r = rows.first; r < rows.end; ++r)
                    qanAddWeightedRow(summed.data() + size_t(r - rows.first) * size_t(w), plane.rowPtr(unsigned(r)),
                                      weight, w);
            }
        enlargeRowsAddMean({summed.data(), w, w, h, rows}, factor, meanPlanes_[k], fullPlanes_[k], {first, end},
                           scratch.widened);
    }
}

void QanSurfSamC::adjustDetail(float gamma)
{
    if (!detailSource_.allocated())
        return;
    uint8_t curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = static_cast<uint8_t>(std::min(255, int(std::pow(float(i) / 64.0f, 1.45f / gamma) * 64.0f + 0.5f)));
    detailAdjusted_ = QimRgbaImage(detailSource_.width(), detailSource_.height());
    qimApplyLut(curve, detailSource_, detailAdjusted_);
    detailNeutral_ = isNeutralDetail(detailAdjusted_);
}

void QanSurfSamC::buildGammaTable(float gamma)
{
    const float e = 2.6f / gamma;
    if (!internalCheck(e > 0.0f, ids::surfSamGammaExponentLow) ||
        !internalCheck(e < 4.0f, ids::surfSamGammaExponentHigh))
        return;
    if (e == gammaExponent_)
        return;
    for (int i = 0; i < 256; ++i)
        gammaTable_[i] = static_cast<unsigned char>(int(std::pow(float(i) / 255.0f, e) * 255.0f + 0.5f));
    gammaExponent_ = e;
    textureDirty_ = true;
}

void QanSurfSamC::setTextureGamma(float gamma)
{
    adjustDetail(gamma);
    buildGammaTable(gamma);
}

bool QanSurfSamC::setDetailTexture(const QimRgbaImage& detail)
{
    if (texCoordGrid().empty() || !qanWarpDetail(texCoordGrid(), detail, detailSource_)) {
        clearDetail(detailSource_, detailAdjusted_);
        return false;
    }
    setTextureGamma(textureGamma());
    assembleTexture();
    return true;
}

bool QanSurfSamC::setCustomTexture(const std::string& path)
{
    QimRgbaImage image;
    bool ok = qimLoadImage(path, image);
    if (ok && !(qutIsPowerOf2(unsigned(image.width())) && qutIsPowerOf2(unsigned(image.height())))) {
        lastErrorSet(LE_NOT_POWER_OF_2, path);
        ok = false;
    }
    customImage_ = ok ? image : QimRgbaImage();
    customName_ = ok ? path : std::string();
    assembleTexture();
    return ok;
}

void QanSurfSamC::clearCustomTexture()
{
    customImage_ = QimRgbaImage();
    customName_.clear();
    assembleTexture();
}

void QanSurfSamC::moveVertexCoeffs(int symmetry, int v, float dx, float dy, float dz, QanBlock& out) const
{
    const std::vector<QanGeometryMorph>& morphs = geometryMorphs_[symmetry];
    if (morphs.empty() || v < 0 || size_t(v) >= morphs.front().size())
        return;
    const float n = float(vertexCount());
    const QanVec3f step = {0.008f * dx, 0.008f * dy, 0.008f * dz};
    out = qanZeroColumn(uint32_t(morphs.size()));
    for (size_t i = 0; i < morphs.size(); ++i) {
        float squaredNorm = 0.0f;
        for (const QanVec3f& d : morphs[i])
            squaredNorm += qanDot3(d, d);
        out(uint32_t(i), 0) = squaredNorm > 0.0f ? n / squaredNorm * qanDot3(step, morphs[i][size_t(v)]) : 0.0f;
    }
}

void QanSurfSamC::finishTexture()
{
    if (textureMorphs_[0].empty() && textureMorphs_[1].empty())
        return;
    assembleTexture();
    textureChanged();
    uploadTexture();
}

void QanSurfSamC::assembleTexture()
{
    const QanPhaseScope phase(qanPhaseTexture);
    if (customImage_.allocated()) {
        writableBaseTexture() = customImage_.deepCopy();
    } else if (fullPlanes_[0].allocated()) {
        prepareWorkImage(fullPlanes_[0].width(), fullPlanes_[0].height());
        qanMapPlanesThroughGamma(gammaTable_, fullPlanes_, workImage_);
        // The base shares the work image's pixels until the next assembly.
        writableBaseTexture() =
            detailModulates(workImage_.width()) ? qanModulateDetail(workImage_, detailAdjusted_) : workImage_;
    }
    composeTexture();
}

void QanSurfSamC::prepareWorkImage(int width, int height)
{
    // The base lets go of the work image's pixels first, so that they are written in place: only
    // the colour bytes are, and the alpha stays the opaque fill of the first allocation.
    writableBaseTexture() = QimRgbaImage();
    if (workImage_.width() != width || workImage_.height() != height || !workImage_.allocated())
        workImage_ = QimRgbaImage(width, height, 255.0);
    // Any copy on first write happens here, before two threads write its rows.
    workImage_.writableRow(0);
}

bool QanSurfSamC::detailModulates(int textureWidth) const
{
    // A neutral detail no larger than the texture gives back the texture itself, whose alpha is
    // already opaque: the modulation would only copy it.
    return detailAdjusted_.allocated() && !(detailNeutral_ && detailAdjusted_.width() <= textureWidth);
}
