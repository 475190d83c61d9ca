#pragma once
// A colour image of float channels (0..255 scale), row 0 at the top.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace modelgen {

constexpr int kRgbChannels = 3;
using Rgb = std::array<float, kRgbChannels>;
// The top of a channel's scale.
constexpr double kChannelMax = 255.0;

// A colour, or a change of one, times w.
inline Rgb scaled(const Rgb& c, double w)
{
    return {static_cast<float>(c[0] * w), static_cast<float>(c[1] * w), static_cast<float>(c[2] * w)};
}

struct ColourImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> texels; // row-major

    ColourImage() = default;
    ColourImage(int w, int h, Rgb fill = {0.0f, 0.0f, 0.0f}) : width(w), height(h), texels(std::size_t(w) * h, fill) {}
    Rgb& at(int x, int y) { return texels[std::size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return texels[std::size_t(y) * width + x]; }
    // Bilinear sample at texture coordinates (u right, v up), clamped at the border.
    Rgb sample(double u, double v) const;
};

// Adds w times `change` to the image, sampled at each texel's centre, so that a change of another size is
// enlarged or reduced to the image's as the program does when it adds the modes to the mean.
void addScaled(ColourImage& image, const ColourImage& change, double w);

// The image turned over left to right.
ColourImage mirroredLeftRight(const ColourImage& image);

// Rounded and clamped 8-bit RGB bytes, row-major.
std::vector<uint8_t> toBytes(const ColourImage& image);

} // namespace modelgen
