/*
 * Bilinear resampling, adding, mirroring and byte packing of the float colour images. sample
 * blends the four texels round a point. addScaled reads a change of any size through sample at
 * each texel centre.
 */
#include "ColourImage.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

Rgb ColourImage::sample(double u, double v) const
{
    // Texel centres sit at (x + 0.5) / width. With width 4, u = 0.5 gives x = 1.5, an even blend
    // of columns 1 and 2, and u = 0 clamps to column 0.
    const double x = std::clamp(u * width - 0.5, 0.0, width - 1.0);
    const double y = std::clamp((1.0 - v) * height - 0.5, 0.0, height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double fx = x - x0, fy = y - y0;
    Rgb out{};
    for (int c = 0; c < kRgbChannels; ++c) {
        const double top = at(x0, y0)[c] * (1.0 - fx) + at(x1, y0)[c] * fx;
        const double bottom = at(x0, y1)[c] * (1.0 - fx) + at(x1, y1)[c] * fx;
        out[c] = static_cast<float>(top * (1.0 - fy) + bottom * fy);
    }
    return out;
}

void addScaled(ColourImage& image, const ColourImage& change, double w)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Each texel's centre in u and v, with v flipped because row 0 is the top.
            const Rgb d = change.sample((x + 0.5) / image.width, 1.0 - (y + 0.5) / image.height);
            for (int c = 0; c < kRgbChannels; ++c)
                image.at(x, y)[c] += static_cast<float>(w * d[c]);
        }
}

ColourImage mirroredLeftRight(const ColourImage& image)
{
    ColourImage out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.at(x, y) = image.at(image.width - 1 - x, y);
    return out;
}

std::vector<uint8_t> toBytes(const ColourImage& image)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(image.texels.size() * kRgbChannels);
    for (const Rgb& t : image.texels)
        for (float c : t)
            bytes.push_back(static_cast<uint8_t>(std::clamp(std::lround(c), 0L, static_cast<long>(kChannelMax))));
    return bytes;
}

} // namespace modelgen
