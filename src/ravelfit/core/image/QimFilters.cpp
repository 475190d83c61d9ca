#include "ravelfit/core/image/QimFilters.h"

#include "ravelfit/core/image/QimBytePairRows.h"
#include "ravelfit/core/image/QimPixelOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using PixelF = QimRgbaT<float>;

void halveInto(const QimImgT<PixelF>& src, QimImgT<PixelF>& dst)
{
    const unsigned w = src.width() / 2;
    const unsigned h = src.height() / 2;
    dst.resize(w, h);
    for (unsigned r = 0; r < h; ++r) {
        const PixelF* top = src.rowPtr(2 * r);
        const PixelF* bottom = src.rowPtr(2 * r + 1);
        PixelF* out = dst.rowPtr(r);
        for (unsigned c = 0; c < w; ++c)
            out[c] = (top[2 * c] + top[2 * c + 1] + bottom[2 * c] + bottom[2 * c + 1]) * 0.25f;
    }
}

// The texture sums add one mode plane at a time. Four texels a step in wrapping 32-bit
// arithmetic, and only a row in which a sum left the 32-bit range is undone and summed again
// saturated: the result is the saturated sum's, at a fraction of its cost.
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Uint4 = std::uint32_t __attribute__((vector_size(16)));
using Char4 = signed char __attribute__((vector_size(4)));

// Weights up to this size keep the product with any signed byte inside 32 bits.
const int wrapFreeWeight = 1 << 23;

// out += in x weight, wrapping; true when a sum wrapped.
bool addRowWrapping(const signed char* in, int* out, unsigned n, int weight)
{
    Int4 wrapped = {0, 0, 0, 0};
    unsigned x = 0;
    for (; x + 4 <= n; x += 4) {
        Char4 bytes;
        std::memcpy(&bytes, in + x, sizeof bytes);
        const Int4 p = __builtin_convertvector(bytes, Int4) * weight;
        Int4 o;
        std::memcpy(&o, out + x, sizeof o);
        const Int4 r = Int4(Uint4(o) + Uint4(p));
        // A sum wraps exactly when both terms have one sign and the sum the other.
        wrapped |= (o ^ r) & (p ^ r);
        std::memcpy(out + x, &r, sizeof r);
    }
    std::int32_t tail = 0;
    for (; x < n; ++x) {
        const std::int32_t o = out[x], p = in[x] * weight;
        const std::int32_t r = std::int32_t(std::uint32_t(o) + std::uint32_t(p));
        tail |= (o ^ r) & (p ^ r);
        out[x] = r;
    }
    return (wrapped[0] | wrapped[1] | wrapped[2] | wrapped[3] | tail) < 0;
}

// Wrapping arithmetic is exact modulo 2^32: subtracting the products restores the row.
void undoRowWrapping(const signed char* in, int* out, unsigned n, int weight)
{
    for (unsigned x = 0; x < n; ++x)
        out[x] = std::int32_t(std::uint32_t(out[x]) - std::uint32_t(in[x] * weight));
}

// Summed in 64 bits and saturated: a wrapped sum would turn a large change into one of the
// opposite sign.
void addRowSaturating(const signed char* in, int* out, unsigned n, int weight)
{
    for (unsigned x = 0; x < n; ++x) {
        const int64_t sum = int64_t(out[x]) + int64_t(in[x]) * weight;
        out[x] = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
}

// The largest magnitude of dst's sums in the region where sources land, plus what the weights
// can add there: when it fits in 32 bits no partial sum of any order can leave the range, so
// none saturates and the sums may be formed in any grouping.
bool sumsStayInRange(const std::vector<QimWeightedPlane>& terms, const QimImgT<int>& dst)
{
    const unsigned w = terms.front().plane->width(), h = terms.front().plane->height();
    std::int64_t bound = 0;
    for (const QimWeightedPlane& term : terms) {
        if (term.plane->width() != w || term.plane->height() != h)
            return false;
        bound += 128 * std::abs(std::int64_t(term.weight));
    }
    std::int64_t largest = 0;
    for (unsigned y = 0; y < h; ++y) {
        const int* row = dst.rowPtr(qimCropRow + y) + qimCropColumn;
        for (unsigned x = 0; x < w; ++x)
            largest = std::max(largest, std::abs(std::int64_t(row[x])));
    }
    return bound + largest <= INT32_MAX;
}

// dst += a x weight a + b x weight b over the planes' region, in wrapping arithmetic: exact,
// since no sum leaves the range. One pair at a time over the whole region: two plane streams the
// processor prefetches, where a pass over all planes per row would wait on a cache miss in every
// plane.
void addPlanePair(const QimImgT<signed char>& a, const QimImgT<signed char>& b, int weightA, int weightB,
                  QimImgT<int>& dst)
{
    const MvVectorIsa isa = mvBestVectorIsa();
    for (unsigned y = 0; y < a.height(); ++y)
        qimAddBytePairRow(a.rowPtr(y), b.rowPtr(y), weightA, weightB, dst.rowPtr(qimCropRow + y) + qimCropColumn,
                          a.width(), isa);
}

} // namespace

void qimHalve(const QimImgT<PixelF>& src, QimImgT<PixelF>& dst)
{
    mvAssert(src.hasPixels(), mvid::qimHalveEmpty);
    if (&src != &dst) {
        halveInto(src, dst);
        return;
    }
    // Shrinking the image first would drop rows still to be read.
    QimImgT<PixelF> half;
    halveInto(src, half);
    dst = std::move(half);
}

void qimAddMirrored(QimImgT<PixelF>& img)
{
    const unsigned w = img.width();
    for (unsigned r = 0; r < img.height(); ++r) {
        PixelF* row = img.rowPtr(r);
        for (unsigned x = 0; x < w / 2; ++x) {
            const PixelF s = row[x] + row[w - 1 - x];
            row[x] = s;
            row[w - 1 - x] = s;
        }
    }
}

void qimAccumulateInt8At(const QimImgT<signed char>& src, QimImgT<int>& dst, int weight)
{
    mvAssert(src.hasPixels(), mvid::qimAccumulateInt8Empty);
    mvAssert(src.width() + qimCropColumn < dst.width() && src.height() + qimCropRow < dst.height(),
             mvid::qimAccumulateInt8Fits);
    const bool productsFit = weight >= -wrapFreeWeight && weight <= wrapFreeWeight;
    for (unsigned y = 0; y < src.height(); ++y) {
        const signed char* in = src.rowPtr(y);
        int* out = dst.rowPtr(qimCropRow + y) + qimCropColumn;
        if (productsFit && !addRowWrapping(in, out, src.width(), weight))
            continue;
        if (productsFit)
            undoRowWrapping(in, out, src.width(), weight);
        addRowSaturating(in, out, src.width(), weight);
    }
}

void qimAccumulateInt8AtAll(const std::vector<QimWeightedPlane>& terms, QimImgT<int>& dst)
{
    for (const QimWeightedPlane& term : terms) {
        mvAssert(term.plane->hasPixels(), mvid::qimAccumulateInt8Empty);
        mvAssert(term.plane->width() + qimCropColumn < dst.width() && term.plane->height() + qimCropRow < dst.height(),
                 mvid::qimAccumulateInt8Fits);
    }
    if (terms.empty())
        return;
    if (!sumsStayInRange(terms, dst)) {
        for (const QimWeightedPlane& term : terms)
            qimAccumulateInt8At(*term.plane, dst, term.weight);
        return;
    }
    // An odd last plane is paired with itself at weight 0.
    for (std::size_t k = 0; k < terms.size(); k += 2) {
        const bool paired = k + 1 < terms.size();
        addPlanePair(*terms[k].plane, *terms[paired ? k + 1 : k].plane, terms[k].weight,
                     paired ? terms[k + 1].weight : 0, dst);
    }
}
