#include "ravelfit/core/image/QimByteFilters.h"

#include "ravelfit/core/image/QimPixelOps.h"

#include <cstdint>
#include <utility>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelS = QimRgbaT<unsigned short>;

unsigned char roundHalfUp(double v) { return static_cast<unsigned char>(uint32_t(int32_t(v + 0.5))); }

// One pixel of the alpha-weighted blur from up to three (pixel, tap) pairs.
PixelB blurPixel(const PixelB* const* taps, const int* weights, unsigned count, double alphaDivisor)
{
    double alphaSum = 0.0;
    double colourSum[3] = {0.0, 0.0, 0.0};
    for (unsigned t = 0; t < count; ++t) {
        const double aw = double(taps[t]->a) * weights[t];
        alphaSum += aw;
        for (unsigned c = 0; c < 3; ++c)
            colourSum[c] += (*taps[t])[c] * aw;
    }
    PixelB out{0, 0, 0, roundHalfUp(alphaSum / alphaDivisor)};
    if (alphaSum != 0.0)
        for (unsigned c = 0; c < 3; ++c)
            out[c] = roundHalfUp(colourSum[c] / alphaSum);
    return out;
}

// Blurs n >= 2 pixels spaced `step` apart into `out` (same spacing).
void blurLine(const PixelB* in, PixelB* out, std::size_t step, unsigned n, const int (&w)[3])
{
    const int firstWeights[2] = {w[1], w[2]};
    const PixelB* firstTaps[2] = {in, in + step};
    out[0] = blurPixel(firstTaps, firstWeights, 2, 3.0);
    for (unsigned i = 1; i + 1 < n; ++i) {
        const PixelB* taps[3] = {in + (i - 1) * step, in + i * step, in + (i + 1) * step};
        out[i * step] = blurPixel(taps, w, 3, 4.0);
    }
    const int lastWeights[2] = {w[0], w[1]};
    const PixelB* lastTaps[2] = {in + (n - 2) * step, in + (n - 1) * step};
    out[(n - 1) * step] = blurPixel(lastTaps, lastWeights, 2, 3.0);
}

} // namespace

void qimFilterRow121(PixelS* out, const PixelB* in, unsigned n)
{
    const auto sum = [](unsigned a, unsigned b, unsigned c) { return static_cast<unsigned short>(a + 2 * b + c); };
    for (unsigned k = 0; k < 4; ++k) {
        out[0][k] = sum(in[0][k], in[0][k], in[1][k]);
        for (unsigned i = 1; i + 1 < n; ++i)
            out[i][k] = sum(in[i - 1][k], in[i][k], in[i + 1][k]);
        out[n - 1][k] = sum(in[n - 2][k], in[n - 1][k], in[n - 1][k]);
    }
}

void qimBlurBytes(const QimImgT<PixelB>& src, QimImgT<PixelB>& dst, int leftTap, int centreTap, int rightTap)
{
    mvAssert(src.hasPixels(), mvid::qimBlurBytesEmpty);
    mvAssert(src.width() > 1 && src.height() > 1, mvid::qimBlurBytesSides);
    const int taps[3] = {leftTap, centreTap, rightTap};
    QimImgT<PixelB> rows(src.width(), src.height());
    for (unsigned r = 0; r < src.height(); ++r)
        blurLine(src.rowPtr(r), rows.rowPtr(r), 1, src.width(), taps);
    QimImgT<PixelB> out(src.width(), src.height());
    for (unsigned c = 0; c < src.width(); ++c)
        blurLine(rows.data() + c, out.data() + c, src.width(), src.height(), taps);
    dst = std::move(out);
}

void qimHalveBytes(const QimImgT<PixelB>& src, QimImgT<PixelB>& dst)
{
    mvAssert(src.hasPixels(), mvid::qimHalveBytesEmpty);
    QimImgT<PixelB> out(src.width() / 2, src.height() / 2);
    for (unsigned r = 0; r < out.height(); ++r) {
        const PixelB* top = src.rowPtr(2 * r);
        const PixelB* bottom = src.rowPtr(2 * r + 1);
        for (unsigned c = 0; c < out.width(); ++c)
            for (unsigned k = 0; k < 4; ++k)
                out.at(c, r)[k] = static_cast<unsigned char>(
                    (top[2 * c][k] + top[2 * c + 1][k] + bottom[2 * c][k] + bottom[2 * c + 1][k]) >> 2);
    }
    dst = std::move(out);
}

void qimShrinkBox(const QimImgT<PixelB>& src, QimImgT<PixelB>& dst, int f)
{
    mvAssert(f >= 1, mvid::qimShrinkBoxFactor);
    if (f == 1) {
        qimCopy(src, dst);
        return;
    }
    const unsigned side = unsigned(f);
    const unsigned area = side * side;
    QimImgT<PixelB> out(src.width() / side, src.height() / side);
    for (unsigned r = 0; r < out.height(); ++r)
        for (unsigned c = 0; c < out.width(); ++c) {
            PixelS sum(0);
            for (unsigned y = 0; y < side; ++y)
                for (unsigned x = 0; x < side; ++x) {
                    const PixelS p = qimToShorts(src.at(c * side + x, r * side + y));
                    for (unsigned k = 0; k < 4; ++k)
                        sum[k] = static_cast<unsigned short>(sum[k] + p[k]);
                }
            for (unsigned k = 0; k < 4; ++k)
                sum[k] = static_cast<unsigned short>(sum[k] + area / 2 - 1);
            out.at(c, r) = qimToBytes(sum / area);
        }
    dst = std::move(out);
}
