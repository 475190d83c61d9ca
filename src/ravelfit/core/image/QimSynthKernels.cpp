#include "ravelfit/core/image/QimSynthKernels.h"

#include "ravelfit/core/image/QimPixelSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>

namespace {

using PixelF = QimRgbaT<float>;

// Foreground alphas at or above this count as opaque when compositing.
constexpr float opaqueAlpha = 254.999f;

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

Float4 load(const PixelF& p)
{
    Float4 v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

// Lanes 0 and 1 in double.
Double2 lowInDouble(Float4 v)
{
    return Double2{v[0], v[1]};
}

// sums += the products of pixel a with pixels b0 and b1, in the lanes of the two sums: the float
// products of QimDotRgbStep, in double, green plus red, plus blue, then into the sum.
void stepTwo(Double2& sums, Float4 a, const PixelF& b0, const PixelF& b1)
{
    const Float4 p0 = load(b0) * a, p1 = load(b1) * a;
    const Float4 redGreen = __builtin_shuffle(p0, p1, Int4{0, 4, 1, 5});
    const Float4 blue = __builtin_shuffle(p0, p1, Int4{2, 6, 3, 7});
    const Double2 red2 = lowInDouble(redGreen);
    const Double2 green2 = lowInDouble(__builtin_shuffle(redGreen, Int4{2, 3, 2, 3}));
    sums += (green2 + red2) + lowInDouble(blue);
}

// Adds the products of a and b[g] over pixels [begin, end) to sums[g], with QimDotRgbStep's
// roundings in its order: the four sums sit two by two in vector lanes, each with the same
// roundings in the same order.
void dotFour(const PixelF* a, const PixelF* const (&b)[4], std::size_t begin, std::size_t end, double (&sums)[4])
{
    Double2 first{sums[0], sums[1]}, second{sums[2], sums[3]};
    for (std::size_t i = begin; i < end; ++i) {
        const Float4 ai = load(a[i]);
        stepTwo(first, ai, b[0][i], b[1][i]);
        stepTwo(second, ai, b[2][i], b[3][i]);
    }
    sums[0] = first[0], sums[1] = first[1], sums[2] = second[0], sums[3] = second[1];
}

// dotFour with AVX2: the four products of a pixel turned so that one register holds their reds,
// one their greens, one their blues, each widened to four doubles; every lane does the scalar
// step's operations in its order, so each sum is dotFour's bit for bit.
__attribute__((target("avx2"))) void dotFourAvx2(const PixelF* a, const PixelF* const (&b)[4], std::size_t begin,
                                                 std::size_t end, double (&sums)[4])
{
    __m256d sum = _mm256_loadu_pd(sums);
    for (std::size_t i = begin; i < end; ++i) {
        const __m128 ai = _mm_loadu_ps(&a[i].r);
        __m128 p0 = _mm_mul_ps(_mm_loadu_ps(&b[0][i].r), ai), p1 = _mm_mul_ps(_mm_loadu_ps(&b[1][i].r), ai);
        __m128 p2 = _mm_mul_ps(_mm_loadu_ps(&b[2][i].r), ai), p3 = _mm_mul_ps(_mm_loadu_ps(&b[3][i].r), ai);
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        const __m256d red = _mm256_cvtps_pd(p0), green = _mm256_cvtps_pd(p1), blue = _mm256_cvtps_pd(p2);
        sum = _mm256_add_pd(sum, _mm256_add_pd(_mm256_add_pd(green, red), blue));
    }
    _mm256_storeu_pd(sums, sum);
}

void dotOne(const PixelF* a, const PixelF* b, std::size_t begin, std::size_t end, double& sum)
{
    const QimDotRgbStep step;
    for (std::size_t i = begin; i < end; ++i)
        step(sum, a[i], b[i]);
}

// out[k] += the products of a and bs[k] over the pixel ranges that ranges(visit) visits, in
// pixel order: four bs at a time, then one at a time.
template <class Ranges>
void addProducts(const PixelF* a, const std::vector<const QimImgRgbaF*>& bs, double* out, const Ranges& ranges,
                 MvVectorIsa isa)
{
    std::size_t k = 0;
    for (; k + 4 <= bs.size(); k += 4) {
        const PixelF* const b[4] = {bs[k]->data(), bs[k + 1]->data(), bs[k + 2]->data(), bs[k + 3]->data()};
        double sums[4];
        std::memcpy(sums, out + k, sizeof sums);
        if (isa == MvVectorIsa::avx2)
            ranges([&](std::size_t begin, std::size_t end) { dotFourAvx2(a, b, begin, end, sums); });
        else
            ranges([&](std::size_t begin, std::size_t end) { dotFour(a, b, begin, end, sums); });
        std::memcpy(out + k, sums, sizeof sums);
    }
    for (; k < bs.size(); ++k)
        ranges([&](std::size_t begin, std::size_t end) { dotOne(a, bs[k]->data(), begin, end, out[k]); });
}

// out[k] = the products of a and bs[k] from 0 over the pixel ranges that ranges(visit) visits.
template <class Ranges>
void dotMany(const QimImgRgbaF& a, const std::vector<const QimImgRgbaF*>& bs, std::vector<double>& out,
             const Ranges& ranges, MvVectorIsa isa)
{
    for (const QimImgRgbaF* b : bs)
        qimCheckReducePair(a, *b);
    out.assign(bs.size(), 0.0);
    addProducts(a.data(), bs, out.data(), ranges, isa);
}

// Visits the pixels of rows [y0, y1) of an image of a's size where a's colour is not zero, row
// by row, when the extent may be used (see qimDotRgbManyWithin); otherwise all of them at once.
template <class Visit>
void visitRows(const QimImgRgbaF& a, const QimColourExtent* extent, bool bsFinite, unsigned y0, unsigned y1,
               const Visit& visit)
{
    const std::size_t width = a.width();
    const bool within = bsFinite && extent != nullptr && extent->rows.size() == a.height();
    if (!within) {
        visit(y0 * width, y1 * width);
        return;
    }
    for (unsigned y = y0; y < y1; ++y) {
        const std::pair<unsigned, unsigned>& span = extent->rows[y];
        if (span.first < span.second)
            visit(y * width + span.first, y * width + span.second);
    }
}

// A table's pixels are taken this many at a time (whole image rows): the strips of every b of a
// table then stay in the processor's second-level cache while each row of the table reads them.
constexpr std::size_t tableStripPixels = 128;

} // namespace

double qimDotRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, QimDotRgbStep());
}

void qimDotRgbMany(const QimImgRgbaF& a, const std::vector<const QimImgRgbaF*>& bs, std::vector<double>& out,
                   MvVectorIsa isa)
{
    dotMany(
        a, bs, out, [&a](const auto& visit) { visit(std::size_t(0), a.pixelCount()); }, isa);
}

void qimDotRgbTable(const std::vector<QimDotRgbRow>& rows, std::vector<std::vector<double>>& out, MvVectorIsa isa)
{
    out.resize(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        qimCheckReducePair(*rows[0].a, *rows[r].a);
        for (const QimImgRgbaF* b : rows[r].bs)
            qimCheckReducePair(*rows[r].a, *b);
        out[r].assign(rows[r].bs.size(), 0.0);
    }
    if (rows.empty())
        return;
    const unsigned width = rows[0].a->width(), height = rows[0].a->height();
    const unsigned strip = unsigned(std::max<std::size_t>(1, tableStripPixels / std::max(1u, width)));
    for (unsigned y0 = 0; y0 < height; y0 += strip) {
        const unsigned y1 = std::min(height, y0 + strip);
        for (std::size_t r = 0; r < rows.size(); ++r)
            addProducts(
                rows[r].a->data(), rows[r].bs, out[r].data(),
                [&](const auto& visit) { visitRows(*rows[r].a, rows[r].extent, rows[r].bsFinite, y0, y1, visit); },
                isa);
    }
}

void qimColourExtent(const QimImgRgbaF& image, QimColourExtent& out)
{
    out.rows.assign(image.height(), {0u, 0u});
    out.finite = true;
    for (unsigned y = 0; y < image.height(); ++y) {
        const PixelF* row = image.rowPtr(y);
        bool found = false;
        for (unsigned x = 0; x < image.width(); ++x) {
            const PixelF& p = row[x];
            out.finite = out.finite && std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b);
            if (p.r == 0.0f && p.g == 0.0f && p.b == 0.0f)
                continue;
            if (!found)
                out.rows[y].first = x;
            out.rows[y].second = x + 1;
            found = true;
        }
    }
}

void qimDotRgbManyWithin(const QimImgRgbaF& a, const QimColourExtent& extent, const std::vector<const QimImgRgbaF*>& bs,
                         bool bsFinite, std::vector<double>& out, MvVectorIsa isa)
{
    dotMany(
        a, bs, out, [&](const auto& visit) { visitRows(a, &extent, bsFinite, 0, a.height(), visit); }, isa);
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, QimSsdRgbStep());
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b)
{
    mvAssert(a.width() == b.width(), mvid::qimOpsSsdWidths);
    mvAssert(a.height() == b.height(), mvid::qimOpsSsdHeights);
    return qimSsdRgb(a, b, 0.0);
}

void qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, QimDifferenceRgbStep());
}

QimImgRgbaF qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b)
{
    QimImgRgbaF out;
    qimDifferenceRgb(a, b, out);
    return out;
}

void qimCompositeKeepAlpha(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pa.a >= opaqueAlpha || pb.a == 0.0f)
            return pa;
        return PixelF{qimCompositeKeepAlphaColour(pa.a, pb.r, pb.a, pa.r),
                      qimCompositeKeepAlphaColour(pa.a, pb.g, pb.a, pa.g),
                      qimCompositeKeepAlphaColour(pa.a, pb.b, pb.a, pa.b), pa.a};
    });
}

void qimOverPremultiplied(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pb.a == 0.0f)
            return pb;
        return PixelF{qimOverColour(pa.a, pb.r, pa.r), qimOverColour(pa.a, pb.g, pa.g), qimOverColour(pa.a, pb.b, pa.b),
                      255.0f};
    });
}

void qimMaskByAlpha(const QimImgRgbaF& src, const QimImgRgbaF& mask, QimImgRgbaF& out)
{
    // A wider mask is read through its left part; a narrower one would be read past its rows.
    mvAssert(src.height() == mask.height(), mvid::qimOpsMaskHeights);
    mvAssert(src.width() <= mask.width(), mvid::qimOpsMaskWidths);
    out.resize(src.width(), src.height());
    for (unsigned y = 0; y < src.height(); ++y) {
        const PixelF* s = src.rowPtr(y);
        const PixelF* m = mask.rowPtr(y);
        PixelF* o = out.rowPtr(y);
        for (unsigned x = 0; x < src.width(); ++x)
            o[x] = m[x].a == 0.0f ? s[x] : PixelF{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void qimAccumulateRgbaF(QimImgRgbaF& acc, const QimImgRgbaF& add)
{
    mvAssert(acc.hasPixels(), mvid::qimOpsUpdateMapEmpty);
    mvAssert(add.sameSize(acc), mvid::qimOpsUpdateMapTargetSize);
    QimAddPixelStep step;
    qim_detail::forEachPixelPair(add, acc, step);
}

void qimClampAlphaToMask(const QimImgT<unsigned char>& mask, QimImgRgbaF& img)
{
    qimUpdateMapSameSize(mask, img, [](unsigned char maskValue, PixelF& p) {
        const float m = maskValue;
        if (m < p.a)
            p = p * (m / p.a);
    });
}

void qimScaleByMask(const QimImgT<unsigned char>& mask, QimImgRgbaB& img, const MvCheckId& emptyId)
{
    qimUpdateMapSameSize(
        mask, img,
        [](unsigned char m, QimRgbaT<unsigned char>& p) {
            if (m == 255)
                return;
            for (unsigned c = 0; c < 4; ++c)
                p[c] = static_cast<unsigned char>((p[c] * m + 127) / 255);
        },
        emptyId);
}

void qimUnpremultiply(QimImgRgbaF& img)
{
    qimMapInPlace(img, QimUnpremultiplyStep());
}

void qimClearNonOpaque(QimImgRgbaF& img)
{
    qimMapInPlace(img, QimClearNonOpaqueStep());
}

void qimScale(QimImgRgbaF& img, float s)
{
    qimMapInPlace(img, [s](PixelF& p) { p = p * s; });
}

float qimMaxAlpha(const QimImgRgbaF& img, float start)
{
    mvAssert(img.hasPixels(), mvid::qimOpsMapInPlaceEmpty);
    float m = start;
    for (const PixelF& p : img)
        if (p.a > m)
            m = p.a;
    return m;
}

QimImgRgbaF qimSolid4x4(const QimRgbaT<float>& colour)
{
    return QimImgRgbaF(4, 4, colour);
}
