#pragma once
// Operations on the program's images. Writers obtain their target pixels through
// writablePixels; source and target may be the same image. A failed internal check is
// reported and the operation then does nothing, so no read or write leaves an image.

#include "plastiq/image/QimImgT.h"
#include "plastiq/image/QimPixelLoops.h"

#include <cstdint>

// Target resized to the source's size, then every pixel copied.
void qimCopy(const QimRgbaImage& source, QimRgbaImage& target);
void qimCopy(const QimFloatImage& source, QimFloatImage& target);

// A quarter turn: clockwise on screen with the flag set, else counter-clockwise.
void qimRotate90(bool clockwise, const QimRgbaImage& source, QimRgbaImage& target);

void qimFillChannel(unsigned channel, uint8_t value, QimRgbaImage& image);
// qimFillChannel after checking the channel index.
void qimSetChannel(unsigned channel, uint8_t value, QimRgbaImage& image);
// Every pixel := the 4 bytes of value in memory order (red is the low byte).
void qimFill(uint32_t value, QimRgbaImage& image);

// Target alpha := source red.
void qimCopyToAlpha(const QimRgbaImage& source, QimRgbaImage& target);
// base := overlay over base, by the overlay's alpha (integer arithmetic).
void qimBlendOver(const QimRgbaImage& overlay, QimRgbaImage& base);
// Target colour := lut[source colour]; alpha copied.
void qimApplyLut(const uint8_t (&lut)[256], const QimRgbaImage& source, QimRgbaImage& target);
// target += scale x source, each step rounded to float.
void qimAddScaled(float scale, const QimSignedImage& source, QimFloatImage& target);
// Target resized to the source's size; target := the channel's byte value.
void qimExtractChannel(unsigned channel, const QimRgbaImage& source, QimFloatImage& target);
// Each channel := the float truncated toward zero.
void qimRgbaFromFloat(float r, float g, float b, float a, QimRgba8& pixel);

// Overlay composited over base at the larger of the two sizes; both must have the same
// integer aspect ratio (width / height).
void qimCompositeOver(const QimRgbaImage& base, const QimRgbaImage& overlay, QimRgbaImage& target);
// Half width and height (integer halves); each channel the 2 x 2 sum >> 2.
void qimHalve(const QimRgbaImage& source, QimRgbaImage& target);
// Size (width / fx, height / fy); each pixel the float average of its fx x fy block.
void qimShrinkBox(const QimRgbaImage& source, QimRgbaImage& target, int fx, int fy);
// Area-weighted resize to width x height.
void qimResizeArea(const QimRgbaImage& source, int width, int height, QimRgbaImage& target);
// The source rectangle (x0, y0)-(x1, y1), in source pixels, resampled into a target of
// width x height; colour is averaged by alpha and parts outside count as transparent.
void qimResampleRegion(float x0, float y0, float x1, float y1, int width, int height, const QimRgbaImage& source,
                       QimRgbaImage& target);

namespace plastiq::image::detail {
// The shared checks of a source and target of equal size (not part of the API).
bool checkSourceTarget(const QimImgBaseC& source, const QimImgBaseC& target);
} // namespace plastiq::image::detail

// For every pixel `map(value, pixel)` writes one channel of the target pixel from the
// float value (the texture's gamma lookup).
template <typename Map>
void qimMapChannelLut(const Map& map, const QimFloatImage& source, QimRgbaImage& target)
{
    if (!plastiq::image::detail::checkSourceTarget(source, target))
        return;
    plastiq::image::detail::zipPixels(source, target, [&map](float value, QimRgba8& out) { map(value, out); });
}
