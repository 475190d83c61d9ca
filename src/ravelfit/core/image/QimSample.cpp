/*
 * Samples RGBA images bilinearly at normalised coordinates, for float and byte pixels alike. Both
 * public functions forward to one template. It maps the position to pixels, bounds it, splits it
 * into a cell corner and fractions, and clamps each of the four neighbour indices with
 * qimClampWithWeight, which zeroes the weight of any neighbour outside the image. The four pixels
 * are then blended as floats, byte pixels going through qimToFloats first.
 */
#include "ravelfit/core/image/QimSample.h"

#include "ravelfit/core/image/QimCoord.h"

#include <algorithm>
#include <cmath>

namespace {

using PixelF = QimRgbaT<float>;

// Far-off positions (NaN included) are pulled in to where both neighbours lie outside
// anyway, so that the integer conversion stays defined and the result does not change.
float boundPosition(float position, unsigned side)
{
    if (!(position >= -2.0f))
        return -2.0f;
    return std::min(position, float(side) + 1.0f);
}

PixelF toFloats(const PixelF& p)
{
    return p;
}
PixelF toFloats(const QimRgbaT<unsigned char>& p)
{
    return qimToFloats(p);
}

template <typename P>
PixelF sampleNorm(const QimImgT<P>& img, float x, float y)
{
    const MvVec2f pixel = qimNormToPixel(img.width(), img.height(), x, y);
    const float px = boundPosition(pixel[0], img.width());
    const float py = boundPosition(pixel[1], img.height());
    const float floorX = std::floor(px);
    const float floorY = std::floor(py);
    const float fx = px - floorX;
    const float fy = py - floorY;
    const int64_t lastX = int64_t(img.width()) - 1;
    const int64_t lastY = int64_t(img.height()) - 1;
    float wx0 = 1.0f - fx, wx1 = fx, wy0 = 1.0f - fy, wy1 = fy;
    // Example, width 4 and px = 3.25: floorX is 3, so x0 = 3 keeps weight 0.75. x1 = 4 passes
    // lastX = 3, so it is clamped to 3 and gets weight 0, and the sample is 0.75 of the edge
    // pixel.
    const auto x0 = unsigned(qimClampWithWeight(int64_t(floorX), lastX, wx0));
    const auto x1 = unsigned(qimClampWithWeight(int64_t(floorX) + 1, lastX, wx1));
    const auto y0 = unsigned(qimClampWithWeight(int64_t(floorY), lastY, wy0));
    const auto y1 = unsigned(qimClampWithWeight(int64_t(floorY) + 1, lastY, wy1));

    const PixelF p00 = toFloats(img.at(x0, y0));
    const PixelF p10 = toFloats(img.at(x1, y0));
    const PixelF p01 = toFloats(img.at(x0, y1));
    const PixelF p11 = toFloats(img.at(x1, y1));
    PixelF result;
    for (unsigned c = 0; c < 4; ++c)
        result[c] = p00[c] * wx0 * wy0 + p10[c] * wx1 * wy0 + p01[c] * wx0 * wy1 + p11[c] * wx1 * wy1;
    return result;
}

} // namespace

// An index in range is returned as it is, and its weight is left untouched.
int64_t qimClampWithWeight(int64_t index, int64_t largest, float& weight)
{
    if (index < 0) {
        weight = 0.0f;
        return 0;
    }
    if (index > largest) {
        weight = 0.0f;
        return largest;
    }
    return index;
}

PixelF qimSampleNormF(const QimImgT<PixelF>& img, float x, float y)
{
    return sampleNorm(img, x, y);
}

PixelF qimSampleNormB(const QimImgT<QimRgbaT<unsigned char>>& img, float x, float y)
{
    return sampleNorm(img, x, y);
}
