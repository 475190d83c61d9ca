/*
 * Alpha-weighted blurs and block reductions of byte RGBA images. qimMeanByAlpha weighs each
 * pixel's colour by its alpha times its tap. blurLine applies it along a row or column, and
 * qimBlurBytes runs it over rows, then columns. qimBlurBytes, qimHalveBytes and qimShrinkBox (f
 * above 1) build the result in a local image before moving it into dst.
 */
#include "ravelfit/core/image/QimByteFilters.h"

#include "ravelfit/core/image/QimPixelOps.h"

#include <cstdint>
#include <utility>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelS = QimRgbaT<unsigned short>;

unsigned char roundHalfUp(double v)
{
    // Adds 0.5 and truncates: 127.5 becomes 128 and 127.49 becomes 127.
    return static_cast<unsigned char>(uint32_t(int32_t(v + 0.5)));
}

// The alpha-weighted mean of `count` (pixel, weight) pairs.
PixelB meanByAlpha(const PixelB* const* pixels, const int* weights, unsigned count, double alphaDivisor)
{
    double alphaSum = 0.0;
    double colourSum[3] = {0.0, 0.0, 0.0};
    for (unsigned t = 0; t < count; ++t) {
        // Colour is weighted by alpha, so a transparent pixel adds nothing. For example, red 200
        // alpha 255 tap 1 with an alpha-0 pixel at tap 2 gives red 200 and alpha 255 / 3 = 85.
        const double aw = double(pixels[t]->a) * weights[t];
        alphaSum += aw;
        for (unsigned c = 0; c < 3; ++c)
            colourSum[c] += (*pixels[t])[c] * aw;
    }
    // With no alpha at all, the result is transparent black rather than a division by zero.
    if (alphaSum == 0.0)
        return PixelB{0, 0, 0, 0};
    return PixelB{roundHalfUp(colourSum[0] / alphaSum), roundHalfUp(colourSum[1] / alphaSum),
                  roundHalfUp(colourSum[2] / alphaSum), roundHalfUp(alphaSum / alphaDivisor)};
}

// Blurs n >= 2 pixels spaced `step` apart into `out` (same spacing).
void blurLine(const PixelB* in, PixelB* out, std::size_t step, unsigned n, const int (&w)[3])
{
    // The ends have only one neighbour. With taps 1, 2, 1, the two weights used sum to 3, the
    // divisor of the two-pixel mean.
    out[0] = qimMeanByAlpha(in[0], w[1], in[step], w[2]);
    for (unsigned i = 1; i + 1 < n; ++i)
        out[i * step] = qimMeanByAlpha(in[(i - 1) * step], w[0], in[i * step], w[1], in[(i + 1) * step], w[2]);
    out[(n - 1) * step] = qimMeanByAlpha(in[(n - 2) * step], w[0], in[(n - 1) * step], w[1]);
}

} // namespace

PixelB qimMeanByAlpha(const PixelB& p1, int w1, const PixelB& p2, int w2)
{
    const PixelB* pixels[2] = {&p1, &p2};
    const int weights[2] = {w1, w2};
    return meanByAlpha(pixels, weights, 2, 3.0);
}

PixelB qimMeanByAlpha(const PixelB& p1, int w1, const PixelB& p2, int w2, const PixelB& p3, int w3)
{
    const PixelB* pixels[3] = {&p1, &p2, &p3};
    const int weights[3] = {w1, w2, w3};
    return meanByAlpha(pixels, weights, 3, 4.0);
}

void qimFilterRow121(PixelS* out, const PixelB* in, unsigned n)
{
    const auto sum = [](unsigned a, unsigned b, unsigned c) { return static_cast<unsigned short>(a + 2 * b + c); };
    for (unsigned k = 0; k < 4; ++k) {
        // Edge pixels count twice, so the end sums are 3 x edge + neighbour. The largest sum, 4 x
        // 255 = 1020, fits an unsigned short.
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
    // A horizontal pass goes into a temporary image. A vertical pass then reads it with a step of
    // one row, that is, width pixels.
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
        // An odd width or height drops the last column or row, so 5 x 3 gives 2 x 1.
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
    // Pixels past the last whole f x f block are not used.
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
