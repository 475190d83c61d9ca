#pragma once
// Bilinear sampling of an RGBA image being enlarged by an integer factor k, in
// 1/16-pixel fixed point: target pixel x maps to source position (x + 0.5) / k - 0.5.

#include <cstddef>

class QimBilinearSamplerC {
public:
    // A source of width x height pixels whose rows are rowStride bytes apart.
    QimBilinearSamplerC(unsigned width, unsigned height, size_t rowStride, unsigned factor);

    void moveTo(unsigned x, unsigned y);

    // The channel (0 red .. 3 alpha) interpolated between the four source pixels.
    unsigned sample(const unsigned char* pixels, unsigned channel) const;

private:
    // Columns (or rows) and their weights in sixteenths for one target coordinate.
    // Coordinates are kept inside the source even where the target runs past k x size.
    struct Axis {
        unsigned first;
        unsigned second;
        unsigned firstWeight;
        unsigned secondWeight;
    };
    static Axis place(unsigned target, unsigned size, unsigned factor);

    unsigned width_;
    unsigned height_;
    size_t rowStride_;
    unsigned factor_;
    Axis x_{0, 0, 16, 0};
    Axis y_{0, 0, 16, 0};
};
