#include "ravelfit/core/image/QimFilters.h"

#include "ravelfit/core/image/QimPixelOps.h"

#include <algorithm>
#include <cstdint>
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
    // Summed in 64 bits and saturated: a wrapped sum would turn a large change into one of the
    // opposite sign.
    for (unsigned y = 0; y < src.height(); ++y) {
        const signed char* in = src.rowPtr(y);
        int* out = dst.rowPtr(qimCropRow + y) + qimCropColumn;
        for (unsigned x = 0; x < src.width(); ++x) {
            const int64_t sum = int64_t(out[x]) + int64_t(in[x]) * weight;
            out[x] = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        }
    }
}
