#include "ravelfit/model/Mv3LkSam.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/maths/MvScaledSums.h"
#include "ravelfit/core/image/QimFilters.h"
#include "ravelfit/core/image/QimPixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace {

// The per-mode factor in fixed-point units, trunc(c x scale x 32768), saturated to 32 bits so
// that a huge coefficient cannot wrap into a change of the opposite sign.
int fixedFactor(float coefficient, float scale)
{
    return mvTruncToInt(double(coefficient * scale * 32768.0f));
}

// Copies the left half of the face region onto the right: texel (128 + i, r) = (127 - i, r)
// for rows 39..229.
void mirrorFaceRegion(QimImgT<int>& plane)
{
    for (unsigned r = qimCropRow; r < qimCropRow + qimCropHeight; ++r) {
        int* row = plane.rowPtr(r);
        for (unsigned i = 0; i < qimCropWidth; ++i)
            row[qimCropColumn + 2 * qimCropWidth - 1 - i] = row[qimCropColumn + i];
    }
}

// The planes the texture sums run in. Each thread keeps its own from one call to the next
// (MvThreadScratch.h): the image fit synthesises and renders its texture at every merit, and
// under Wine the first touch of a freshly allocated 256 KB plane costs about as much as the sum
// that fills it.
struct TextureScratch {
    QimImgT<int> modeSum;
    std::vector<QimWeightedPlane> terms;
};

TextureScratch& textureScratch()
{
    return mvThreadScratch<TextureScratch>();
}

// The face region: the modes' columns and their mirror image. The modes write nothing else, so
// a texture needed only there is summed only there.
constexpr QimPixelWindow faceRegion{qimCropColumn, qimCropRow, 2 * qimCropWidth, qimCropHeight};
constexpr QimPixelWindow wholeTexture{0, 0, Mv3LkSam::textureSide, Mv3LkSam::textureSide};

// 256 x 256 in the plane's own storage, zeros within the window; elsewhere what it held.
void zeroTexturePlane(QimImgT<int>& plane, const QimPixelWindow& window)
{
    plane.resize(qimTexture256);
    for (unsigned r = window.row; r < window.row + window.height; ++r)
        std::fill_n(plane.rowPtr(r) + window.column, window.width, 0);
}

// One channel's sum of the modes of a list whose coefficient is not 0, then mirrored. A row
// beyond the modes is ignored and a mode beyond the rows counts as 0.
void accumulateModes(const std::vector<Mv3TextureMode>& modes, const MvMatrixV<float>& coefficients, unsigned channel,
                     QimImgT<int>& acc)
{
    const std::size_t n = std::min<std::size_t>(modes.size(), coefficients.rows());
    std::vector<QimWeightedPlane>& terms = textureScratch().terms;
    terms.clear();
    for (std::size_t m = 0; m < n; ++m) {
        const float c = coefficients(std::uint32_t(m), 0);
        if (c != 0.0f)
            terms.push_back({&modes[m].planes[channel], fixedFactor(c, modes[m].scale)});
    }
    qimAccumulateInt8AtAll(terms, acc);
    mvAssert(acc.sameSize(Mv3LkSam::textureSide, Mv3LkSam::textureSide), mvid::samSynthAccumulatorSize);
    mirrorFaceRegion(acc);
}

// vertices += offsets[k] x c[k] for k = 0 .. N - 1 in turn, as one run of floats: every float
// gets its N sums in order, product first. N modes at once read and write the vertex list once,
// not N times; more than two streams at once ran slower.
template <std::size_t N>
void addScaledOffsets(const Mv3GeometryMode* const (&offsets)[N], const float (&c)[N], std::vector<MvVec3f>& vertices)
{
    static_assert(sizeof(MvVec3f) == 3 * sizeof(float), "vertices are packed coordinate triples");
    if (vertices.empty())
        return;
    const float* in[N];
    for (std::size_t k = 0; k < N; ++k)
        in[k] = offsets[k]->front().m;
    mvAddScaledFloats(vertices.front().m, in, c, unsigned(N), 3 * vertices.size());
}

// Each vertex as a register of (x, y, z, 0): the normals' arithmetic below runs on whole
// registers, every lane with the scalar operations of its coordinate in their order, so the
// results are those of the scalar sums bit for bit. Kept per thread (MvThreadScratch.h).
struct alignas(16) Lanes {
    float f[4];
};
struct NormalScratch {
    std::vector<Lanes> positions, sums;
};

NormalScratch& normalScratch()
{
    return mvThreadScratch<NormalScratch>();
}

// sqrt((x x + y y) + z z) of lanes x, y, z.
float length(__m128 v)
{
    alignas(16) float c[4];
    _mm_store_ps(c, v);
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x, 0).
__m128 cross(__m128 a, __m128 b)
{
    const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)),
                 aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1)),
                 bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}

} // namespace

// One division of a register divides the three coordinates, where the scalar form divided
// three times.
void Mv3LkSam::vertexNormals(const std::vector<MvTriIndices>& triangles, const std::vector<MvVec3f>& vertices,
                             std::vector<MvVec3f>& normals)
{
    NormalScratch& scratch = normalScratch();
    std::vector<Lanes>& positions = scratch.positions;
    std::vector<Lanes>& sums = scratch.sums;
    positions.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        positions[i] = Lanes{{vertices[i].m[0], vertices[i].m[1], vertices[i].m[2], 0.0f}};
    sums.assign(vertices.size(), Lanes{{0.0f, 0.0f, 0.0f, 0.0f}});
    for (const MvTriIndices& t : triangles) {
        const __m128 p0 = _mm_load_ps(positions[t.m[0]].f);
        const __m128 n =
            cross(_mm_sub_ps(_mm_load_ps(positions[t.m[1]].f), p0), _mm_sub_ps(_mm_load_ps(positions[t.m[2]].f), p0));
        const float len = length(n);
        if (len == 0.0f)
            continue;
        const __m128 unit = _mm_div_ps(n, _mm_set1_ps(len));
        for (unsigned corner : t.m)
            _mm_store_ps(sums[corner].f, _mm_add_ps(_mm_load_ps(sums[corner].f), unit));
    }
    normals.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        __m128 n = _mm_load_ps(sums[i].f);
        const float len = length(n);
        if (len > 0.0f)
            n = _mm_div_ps(n, _mm_set1_ps(len));
        alignas(16) float c[4];
        _mm_store_ps(c, n);
        normals[i] = MvVec3f(c[0], c[1], c[2]);
    }
}

void Mv3LkSam::synthGeometry(const Mv3CoefficientPair& shape, std::vector<MvVec3f>& vertices,
                             std::vector<MvVec3f>& normals) const
{
    for (unsigned s : {symmetric, asymmetric})
        mvAssert(shape[s].rows() == geometryModes_[s].size(), mvid::samShapeRows);
    vertices = surface_.vertices();
    // The modes with a coefficient are added two at a time, in their order; an odd last one alone.
    const Mv3GeometryMode* held = nullptr;
    float heldC = 0.0f;
    for (unsigned s : {symmetric, asymmetric})
        for (std::uint32_t m = 0; m < shape[s].rows(); ++m) {
            const float c = shape[s](m, 0);
            if (c == 0.0f)
                continue;
            if (!held) {
                held = &geometryModes_[s][m];
                heldC = c;
                continue;
            }
            addScaledOffsets<2>({held, &geometryModes_[s][m]}, {heldC, c}, vertices);
            held = nullptr;
        }
    if (held)
        addScaledOffsets<1>({held}, {heldC}, vertices);
    vertexNormals(surface_.triangles(), vertices, normals);
}

void Mv3LkSam::synthVertices(const Mv3CoefficientPair& shape, const std::vector<std::uint32_t>& indices,
                             std::vector<MvVec3f>& vertices) const
{
    for (unsigned s : {symmetric, asymmetric})
        mvAssert(shape[s].rows() == geometryModes_[s].size(), mvid::samShapeRows);
    const std::vector<MvVec3f>& mean = surface_.vertices();
    vertices.resize(mean.size());
    // Each coordinate gets the products of the modes with a coefficient in their order, as
    // addScaledOffsets adds them.
    for (const std::uint32_t i : indices) {
        MvVec3f v = mean[i];
        for (unsigned s : {symmetric, asymmetric})
            for (std::uint32_t m = 0; m < shape[s].rows(); ++m) {
                const float c = shape[s](m, 0);
                if (c == 0.0f)
                    continue;
                const MvVec3f& d = geometryModes_[s][m][i];
                for (unsigned a = 0; a < 3; ++a)
                    v.m[a] += d.m[a] * c;
            }
        vertices[i] = v;
    }
}

void Mv3LkSam::synthTexture(const Mv3CoefficientPair& texture, Mv3FloatPlanes& out) const
{
    synthTextureWithin(texture, wholeTexture, out);
}

void Mv3LkSam::synthFaceTexture(const Mv3CoefficientPair& texture, Mv3FloatPlanes& out) const
{
    synthTextureWithin(texture, faceRegion, out);
}

void Mv3LkSam::synthTextureWithin(const Mv3CoefficientPair& texture, const QimPixelWindow& window,
                                  Mv3FloatPlanes& out) const
{
    QimImgT<int>& acc = textureScratch().modeSum;
    for (unsigned k = 0; k < 3; ++k) {
        zeroTexturePlane(acc, window);
        for (unsigned s : {symmetric, asymmetric})
            accumulateModes(textureModes_[s], texture[s], k, acc);
        mvAssert(meanTexture_[k].sameSize(textureSide, textureSide), mvid::samSynthMeanSize);
        qimSumFixedFloatWithin(acc, meanTexture_[k], window, out[k]);
    }
}

void Mv3LkSam::extraTextureDelta(unsigned set, const MvMatrixV<float>& coefficients, Mv3FixedPlanes& out) const
{
    extraTextureDeltaWithin(set, coefficients, wholeTexture, out);
}

void Mv3LkSam::extraFaceTextureDelta(unsigned set, const MvMatrixV<float>& coefficients, Mv3FixedPlanes& out) const
{
    extraTextureDeltaWithin(set, coefficients, faceRegion, out);
}

void Mv3LkSam::extraTextureDeltaWithin(unsigned set, const MvMatrixV<float>& coefficients, const QimPixelWindow& window,
                                       Mv3FixedPlanes& out) const
{
    mvAssert(set < extraSetCount, mvid::samExtraSetIndex);
    mvAssert(coefficients.rows() == extraSets_[set].size(), mvid::samExtraSetRows);
    for (unsigned k = 0; k < 3; ++k) {
        zeroTexturePlane(out[k], window);
        accumulateModes(extraSets_[set], coefficients, k, out[k]);
    }
}

void Mv3LkSam::renderTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& delta,
                             QimImgT<QimRgbaT<float>>& out) const
{
    qimLutFixedSumsToRgb(base, {&delta}, linearisation_, out);
}

void Mv3LkSam::renderTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& deltaA, const Mv3FixedPlanes& deltaB,
                             QimImgT<QimRgbaT<float>>& out) const
{
    qimLutFixedSumsToRgb(base, {&deltaA, &deltaB}, linearisation_, out);
}

void Mv3LkSam::renderFaceTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& deltaA, const Mv3FixedPlanes& deltaB,
                                 QimImgT<QimRgbaT<float>>& out) const
{
    mvAssert(base[0].sameSize(textureSide, textureSide) && meanRender_.sameSize(textureSide, textureSide),
             mvid::samFaceTextureBase);
    const QimPixelWindow& face = faceRegion;
    out.resize(textureSide, textureSide);
    for (unsigned r = 0; r < textureSide; ++r) {
        const QimRgbaT<float>* mean = meanRender_.rowPtr(r);
        QimRgbaT<float>* row = out.rowPtr(r);
        if (r < face.row || r >= face.row + face.height) {
            std::memcpy(row, mean, textureSide * sizeof *row);
            continue;
        }
        std::memcpy(row, mean, face.column * sizeof *row);
        const unsigned right = face.column + face.width;
        std::memcpy(row + right, mean + right, (textureSide - right) * sizeof *row);
    }
    qimLutFixedSumsToRgbWithin(base, {&deltaA, &deltaB}, linearisation_, face, out);
}
