/*
 * Samples 4-byte-per-pixel images enlarged by an integer factor, with 4-bit weights per axis.
 * moveTo places both axes for a target pixel, then sample mixes the four neighbouring source
 * pixels of one channel.
 */
#include "plastiq/image/QimBilinearSampler.h"

#include <algorithm>

QimBilinearSamplerC::QimBilinearSamplerC(unsigned width, unsigned height, size_t rowStride, unsigned factor)
    : width_(width), height_(height), rowStride_(rowStride), factor_(factor == 0 ? 1 : factor)
{}

QimBilinearSamplerC::Axis QimBilinearSamplerC::place(unsigned target, unsigned size, unsigned factor)
{
    // The target pixel's centre in sixteenths of a source pixel; with factor 2, target 1 gives 12.
    const unsigned s = (16 * target + 8) / factor;
    const unsigned d = ((s + 8) >> 4) & 4095;
    Axis a;
    a.first = 16 * d > 15 ? d - 1 : 0;
    a.second = d < size ? d : a.first;
    // Between 1 and 16, since s lies within 8 sixteenths below or 7 above 16 d. With factor 2,
    // target 1 gives d 1, first 0, second 1 and weights 12 and 4.
    a.firstWeight = 16 * d - s + 8;
    a.secondWeight = 16 - a.firstWeight;
    // A target wider than k x size would otherwise address pixels past the source.
    const unsigned last = size == 0 ? 0 : size - 1;
    a.first = std::min(a.first, last);
    a.second = std::min(a.second, last);
    return a;
}

void QimBilinearSamplerC::moveTo(unsigned x, unsigned y)
{
    x_ = place(x, width_, factor_);
    y_ = place(y, height_, factor_);
}

unsigned QimBilinearSamplerC::sample(const unsigned char* pixels, unsigned channel) const
{
    auto p = [&](unsigned x, unsigned y) { return unsigned(pixels[y * rowStride_ + 4 * size_t(x) + channel]); };
    // Each axis's weights sum to 16, so their products sum to 256 and the shift returns a value in
    // the pixel range.
    return (y_.secondWeight * (x_.firstWeight * p(x_.first, y_.second) + x_.secondWeight * p(x_.second, y_.second)) +
            y_.firstWeight * (x_.firstWeight * p(x_.first, y_.first) + x_.secondWeight * p(x_.second, y_.first))) >>
           8;
}
