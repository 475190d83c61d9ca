#include "plastiq/image/QimImgOps.h"

#include <cstring>

namespace ids = internal_error_ids;

namespace plastiq::image::detail {

bool checkSourceTarget(const QimImgBaseC& source, const QimImgBaseC& target)
{
    const bool sourceOk = internalCheck(source.allocated(), ids::sourceTargetSourceNotAllocated);
    const bool targetOk = internalCheck(target.allocated(), ids::sourceTargetTargetNotAllocated);
    const bool widthOk = internalCheck(source.width() == target.width(), ids::sourceTargetWidth);
    const bool heightOk = internalCheck(source.height() == target.height(), ids::sourceTargetHeight);
    return sourceOk && targetOk && widthOk && heightOk;
}

}  // namespace plastiq::image::detail

using plastiq::image::detail::checkSourceTarget;

namespace {

bool checkPair(const QimImgBaseC& first, const QimImgBaseC& second)
{
    const bool firstOk = internalCheck(first.allocated(), ids::pairFirstNotAllocated);
    const bool secondOk = internalCheck(second.allocated(), ids::pairSecondNotAllocated);
    const bool widthOk = internalCheck(first.width() == second.width(), ids::pairWidth);
    const bool heightOk = internalCheck(first.height() == second.height(), ids::pairHeight);
    return firstOk && secondOk && widthOk && heightOk;
}

template <typename T>
void copyImage(const QimImgT<T>& source, QimImgT<T>& target)
{
    const bool allocatedOk = internalCheck(source.allocated(), ids::copySourceNotAllocated);
    const bool sizeOk = internalCheck(source.width() != 0 && source.height() != 0, ids::copySourceEmpty);
    if (!allocatedOk || !sizeOk)
        return;
    const QimImgT<T> in = source;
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
    return (&p.r)[channel];
}

uint8_t truncateToByte(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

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
    target.resize(h, w);
    for (int y = 0; y < w; ++y) {
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < h; ++x)
            out[x] = clockwise ? in.pixel(y, h - 1 - x) : in.pixel(w - 1 - y, x);
    }
}

void qimFillChannel(unsigned channel, uint8_t value, QimRgbaImage& image)
{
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
    std::memcpy(&pixel, &value, sizeof pixel);
    forEachPixel(image, [&](QimRgba8& p) { p = pixel; });
}

void qimCopyToAlpha(const QimRgbaImage& source, QimRgbaImage& target)
{
    if (!checkSourceTarget(source, target))
        return;
    const QimRgbaImage in = source;
    for (int y = 0; y < in.height(); ++y) {
        const QimRgba8* from = in.row(y);
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < in.width(); ++x)
            out[x].a = from[x].r;
    }
}

void qimBlendOver(const QimRgbaImage& overlay, QimRgbaImage& base)
{
    if (!checkPair(overlay, base))
        return;
    const QimRgbaImage in = overlay;
    for (int y = 0; y < in.height(); ++y) {
        const QimRgba8* over = in.row(y);
        QimRgba8* out = base.writableRow(y);
        for (int x = 0; x < in.width(); ++x) {
            const unsigned a = over[x].a;
            QimRgba8& b = out[x];
            b.r = uint8_t((over[x].r * a + b.r * (255 - a)) / 255);
            b.g = uint8_t((over[x].g * a + b.g * (255 - a)) / 255);
            b.b = uint8_t((over[x].b * a + b.b * (255 - a)) / 255);
            b.a = uint8_t(a + b.a * (255 - a) / 255);
        }
    }
}

void qimApplyLut(const uint8_t (&lut)[256], const QimRgbaImage& source, QimRgbaImage& target)
{
    if (!checkPair(source, target))
        return;
    const QimRgbaImage in = source;
    for (int y = 0; y < in.height(); ++y) {
        const QimRgba8* from = in.row(y);
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < in.width(); ++x)
            out[x] = {lut[from[x].r], lut[from[x].g], lut[from[x].b], from[x].a};
    }
}

void qimAddScaled(float scale, const QimSignedImage& source, QimFloatImage& target)
{
    if (!checkSourceTarget(source, target))
        return;
    for (int y = 0; y < source.height(); ++y) {
        const signed char* from = source.row(y);
        float* out = target.writableRow(y);
        for (int x = 0; x < source.width(); ++x) {
            const float step = scale * float(from[x]);
            out[x] = out[x] + step;
        }
    }
}

void qimExtractChannel(unsigned channel, const QimRgbaImage& source, QimFloatImage& target)
{
    if (!internalCheck(channel < 4, ids::extractChannelIndex))
        return;
    const QimRgbaImage in = source;
    if (in.allocated())
        target.resize(in.width(), in.height());
    if (!checkSourceTarget(in, target))
        return;
    for (int y = 0; y < in.height(); ++y) {
        const QimRgba8* from = in.row(y);
        float* out = target.writableRow(y);
        for (int x = 0; x < in.width(); ++x)
            out[x] = float((&from[x].r)[channel]);
    }
}

void qimRgbaFromFloat(float r, float g, float b, float a, QimRgba8& pixel)
{
    pixel = {truncateToByte(r), truncateToByte(g), truncateToByte(b), truncateToByte(a)};
}
