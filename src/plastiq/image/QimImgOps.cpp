/*
 * Implements the image operations over RGBA, float and signed images. Most of them run the shared
 * pair checks, then walk pixels with zipPixels or forEachPixel. They write through writableRow, so
 * a shared target is made private first. Operations that resize their target first take a local
 * copy of the source. That copy keeps the source holder alive when the target is the same image
 * and resizing replaces its pixels.
 */
#include "plastiq/image/QimImgOps.h"

#include "plastiq/image/QimPixelLoops.h"

#include <cstring>

namespace ids = internal_error_ids;

namespace plastiq::image::detail {

bool checkSourceTarget(const QimImgBaseC& source, const QimImgBaseC& target)
{
    // The four ids name the check that failed: source or target without pixels, or a width or
    // height mismatch.
    return checkImagePair(source, target,
                          {ids::sourceTargetSourceNotAllocated, ids::sourceTargetTargetNotAllocated,
                           ids::sourceTargetWidth, ids::sourceTargetHeight});
}

} // namespace plastiq::image::detail

using plastiq::image::detail::checkSourceTarget;
using plastiq::image::detail::zipPixels;

namespace {

// Same checks as checkSourceTarget, reported under the pair ids, for operations whose two images
// are both read.
bool checkPair(const QimImgBaseC& first, const QimImgBaseC& second)
{
    return plastiq::image::detail::checkImagePair(
        first, second, {ids::pairFirstNotAllocated, ids::pairSecondNotAllocated, ids::pairWidth, ids::pairHeight});
}

template <typename T>
void copyImage(const QimImgT<T>& source, QimImgT<T>& target)
{
    const bool allocatedOk = internalCheck(source.allocated(), ids::copySourceNotAllocated);
    const bool sizeOk = internalCheck(source.width() != 0 && source.height() != 0, ids::copySourceEmpty);
    if (!allocatedOk || !sizeOk)
        return;
    // in holds a share of the source holder, so resizing a target that is the source image leaves
    // these pixels readable.
    const QimImgT<T> in = source;
    // resize keeps an allocated target of the same size, and copyPixels then makes it private
    // before writing.
    target.resize(in.width(), in.height());
    target.copyPixels(in);
}

// Applies `change` to every pixel of an allocated RGBA image.
template <typename Change>
void forEachPixel(QimRgbaImage& image, Change change)
{
    if (!internalCheck(image.allocated(), ids::fillNotAllocated))
        return;
    for (int y = 0; y < image.height(); ++y) {
        QimRgba8* row = image.writableRow(y);
        for (int x = 0; x < image.width(); ++x)
            change(row[x]);
    }
}

uint8_t& channelOf(QimRgba8& p, unsigned channel)
{
    // Channels are counted from r in member order: 0 red, 1 green, 2 blue, 3 alpha.
    return (&p.r)[channel];
}

uint8_t truncateToByte(float v)
{
    // NaN and values outside int range give 0. Other values are truncated toward zero and only the
    // low 8 bits are kept, so 300.7 gives 44 and -1.5 gives 255.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(v));
}

} // namespace

void qimCopy(const QimRgbaImage& source, QimRgbaImage& target)
{
    copyImage(source, target);
}

void qimCopy(const QimFloatImage& source, QimFloatImage& target)
{
    copyImage(source, target);
}

void qimRotate90(bool clockwise, const QimRgbaImage& source, QimRgbaImage& target)
{
    const bool widthOk = internalCheck(source.width() != 0, ids::rotateWidth);
    const bool heightOk = internalCheck(source.height() != 0, ids::rotateHeight);
    if (!widthOk || !heightOk || !source.allocated())
        return;
    const QimRgbaImage in = source;
    const int w = in.width();
    const int h = in.height();
    // The target is h wide and w high. Example: clockwise, target (0, 0) reads source (0, h - 1),
    // the bottom-left pixel, which a clockwise turn carries to the top-left.
    target.resize(h, w);
    for (int y = 0; y < w; ++y) {
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < h; ++x)
            out[x] = clockwise ? in.pixel(y, h - 1 - x) : in.pixel(w - 1 - y, x);
    }
}

void qimFillChannel(unsigned channel, uint8_t value, QimRgbaImage& image)
{
    // An out-of-range channel is ignored without a report; qimSetChannel is the checked way in.
    if (channel < 4)
        forEachPixel(image, [&](QimRgba8& p) { channelOf(p, channel) = value; });
}

void qimSetChannel(unsigned channel, uint8_t value, QimRgbaImage& image)
{
    if (internalCheck(channel < 4, ids::setChannelIndex))
        qimFillChannel(channel, value, image);
}

void qimFill(uint32_t value, QimRgbaImage& image)
{
    QimRgba8 pixel;
    // The four bytes are taken as they lie in memory, not by shifting, so the channel order
    // follows the machine's byte order.
    std::memcpy(&pixel, &value, sizeof pixel);
    forEachPixel(image, [&](QimRgba8& p) { p = pixel; });
}

void qimCopyToAlpha(const QimRgbaImage& source, QimRgbaImage& target)
{
    if (!checkSourceTarget(source, target))
        return;
    zipPixels(source, target, [](const QimRgba8& from, QimRgba8& out) { out.a = from.r; });
}

void qimBlendOver(const QimRgbaImage& overlay, QimRgbaImage& base)
{
    if (!checkPair(overlay, base))
        return;
    zipPixels(overlay, base, [](const QimRgba8& over, QimRgba8& b) {
        // Example: overlay red 200 at alpha 128 over base red 100 gives (25600 + 12700) / 255 =
        // 150 after integer division.
        const unsigned a = over.a;
        b.r = uint8_t((over.r * a + b.r * (255 - a)) / 255);
        b.g = uint8_t((over.g * a + b.g * (255 - a)) / 255);
        b.b = uint8_t((over.b * a + b.b * (255 - a)) / 255);
        // Alpha is composited too: an opaque base stays 255 (128 + 255 * 127 / 255 = 255), and a
        // transparent base takes the overlay's alpha.
        b.a = uint8_t(a + b.a * (255 - a) / 255);
    });
}

void qimApplyLut(const uint8_t (&lut)[256], const QimRgbaImage& source, QimRgbaImage& target)
{
    if (!checkPair(source, target))
        return;
    zipPixels(source, target, [&](const QimRgba8& from, QimRgba8& out) {
        out = {lut[from.r], lut[from.g], lut[from.b], from.a};
    });
}

void qimAddScaled(float scale, const QimSignedImage& source, QimFloatImage& target)
{
    if (!checkSourceTarget(source, target))
        return;
    zipPixels(source, target, [scale](signed char from, float& out) {
        // The product is rounded to float before the add, so each step is rounded separately.
        const float step = scale * float(from);
        out = out + step;
    });
}

void qimExtractChannel(unsigned channel, const QimRgbaImage& source, QimFloatImage& target)
{
    if (!internalCheck(channel < 4, ids::extractChannelIndex))
        return;
    const QimRgbaImage in = source;
    // Only an allocated source resizes the target; otherwise the check below reports the missing
    // source.
    if (in.allocated())
        target.resize(in.width(), in.height());
    if (!checkSourceTarget(in, target))
        return;
    // The channel index is already below 4, so the read stays within the pixel's four bytes.
    zipPixels(in, target, [channel](const QimRgba8& from, float& out) { out = float((&from.r)[channel]); });
}

void qimRgbaFromFloat(float r, float g, float b, float a, QimRgba8& pixel)
{
    pixel = {truncateToByte(r), truncateToByte(g), truncateToByte(b), truncateToByte(a)};
}
