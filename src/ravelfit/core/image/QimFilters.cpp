#include "ravelfit/core/image/QimFilters.h"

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
