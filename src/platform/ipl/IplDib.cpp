/*
 * Converts between packed DIBs and 8-bit IPL images of equal size, one pixel at a time, after
 * readDibLayout has checked the DIB against its length. Reading decodes each stored pixel into
 * blue, green, red and alpha, then writes either its luminance for one channel or red, green,
 * blue, alpha for four channels. Writing fills the rows of a DIB whose header the caller prepared.
 * storedRow maps the image's top-first rows onto bottom-up storage in both directions, and each
 * call ends by setting the thread status.
 */
#include "platform/ipl/DibLayout.h"
#include "platform/ipl/IplStatus.h"
#include "platform/ipl/ipl.h"

#include <cstring>

using platform::detail::DibLayout;
using platform::detail::readDibLayout;
using platform::detail::setIplStatus;

namespace {

struct Bgra {
    unsigned char b, g, r, a;
};

unsigned char luminance(const Bgra& c)
{
    // The weights sum to 1: white gives 255, and pure green 255 gives 0.715 * 255 + 0.5 = 182.8,
    // which truncates to 182.
    return static_cast<unsigned char>(int(0.213 * c.r + 0.715 * c.g + 0.072 * c.b + 0.5));
}

bool isConvertibleImage(const IplImage* image)
{
    return image && image->imageData && image->depth == kIplDepth8u && (image->nChannels == 1 || image->nChannels == 4);
}

// Colour of pixel x of one stored DIB row; false for a palette index without an entry.
// Palette and 24-bit pixels carry no alpha and convert with alpha 0.
bool dibPixel(const DibLayout& dib, const unsigned char* row, int x, Bgra& out)
{
    switch (dib.bitCount) {
    case 24:
        // 24-bit pixels are stored as blue, green, red.
        out = {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
        return true;
    case 32:
        out = {row[4 * x], row[4 * x + 1], row[4 * x + 2], dib.fourthByteIsAlpha ? row[4 * x + 3] : uint8_t(0)};
        return true;
    default: {
        const unsigned perByte = 8 / dib.bitCount;
        // The leftmost pixel sits in the highest bits. At 4 bits and x = 3 there are 2 pixels per
        // byte, so the shift is 8 - 4 * 2 = 0, taking the low nibble of row[1]. At 1 bit and x = 0
        // the shift is 7.
        const unsigned shift = 8 - dib.bitCount * (1 + x % perByte);
        const unsigned index = (row[x / perByte] >> shift) & ((1u << dib.bitCount) - 1);
        // A DIB whose coloursUsed is below 2^bits can hold indices with no entry.
        if (index >= dib.paletteEntries)
            return false;
        const unsigned char* entry = dib.palette + 4 * index;
        out = {entry[0], entry[1], entry[2], 0};
        return true;
    }
    }
}

const unsigned char* storedRow(const unsigned char* base, const DibLayout& dib, int imageRow)
{
    // In a bottom-up DIB of 10 rows, image row 0 is stored row 9.
    const int stored = dib.bottomUp ? dib.height - 1 - imageRow : imageRow;
    return base + dib.pixelOffset + size_t(stored) * dib.rowBytes;
}

} // namespace

void iplConvertFromDIB(const void* dibBytes, size_t dibLength, IplImage* image)
{
    const auto* base = static_cast<const unsigned char*>(dibBytes);
    DibLayout dib;
    if (!isConvertibleImage(image) || !readDibLayout(base, dibLength, dib)) {
        setIplStatus(kIplStatusBadDib);
        return;
    }
    // The layout's height is the row count, so top-down DIBs match a positive image height too.
    if (dib.width != image->width || dib.height != image->height) {
        setIplStatus(kIplStatusBadArgument);
        return;
    }
    for (int y = 0; y < dib.height; ++y) {
        const unsigned char* row = storedRow(base, dib, y);
        auto* target = reinterpret_cast<unsigned char*>(image->imageData) + size_t(y) * image->widthStep;
        for (int x = 0; x < dib.width; ++x) {
            Bgra c;
            // Rows converted before the failure stay written in the image.
            if (!dibPixel(dib, row, x, c)) {
                setIplStatus(kIplStatusBadDib);
                return;
            }
            if (image->nChannels == 1) {
                target[x] = luminance(c);
            } else {
                unsigned char* p = target + 4 * x;
                // The four-channel image holds red, green, blue, alpha, the reverse of the DIB's
                // blue, green, red byte order.
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
    }
    setIplStatus(kIplStatusOk);
}

void iplConvertToDIB(const IplImage* image, void* dibBytes, size_t dibLength, int, int)
{
    auto* base = static_cast<unsigned char*>(dibBytes);
    DibLayout dib;
    // Only 8, 24 and 32 bits per pixel can be written; 1- and 4-bit DIBs count as bad.
    if (!isConvertibleImage(image) || !readDibLayout(base, dibLength, dib) || dib.bitCount < 8) {
        setIplStatus(kIplStatusBadDib);
        return;
    }
    // An 8-bit DIB takes only a one-channel image.
    if (dib.width != image->width || dib.height != image->height || (dib.bitCount == 8 && image->nChannels != 1)) {
        setIplStatus(kIplStatusBadArgument);
        return;
    }
    const unsigned bytesPerPixel = dib.bitCount / 8;
    for (int y = 0; y < dib.height; ++y) {
        // storedRow returns a const pointer because reading uses it too; the buffer here is the
        // caller's writable one.
        auto* row = const_cast<unsigned char*>(storedRow(base, dib, y));
        // Zeroing the whole row also clears the padding bytes after the last pixel.
        std::memset(row, 0, dib.rowBytes);
        const auto* source = reinterpret_cast<const unsigned char*>(image->imageData) + size_t(y) * image->widthStep;
        for (int x = 0; x < dib.width; ++x) {
            unsigned char* out = row + size_t(x) * bytesPerPixel;
            if (image->nChannels == 1) {
                // A grey value goes into every byte of the pixel, so blue, green and red (and the
                // fourth byte at 32 bits) are equal.
                std::memset(out, source[x], bytesPerPixel);
                continue;
            }
            const unsigned char* p = source + 4 * x;
            out[0] = p[2];
            if (bytesPerPixel == 1)
                continue;
            out[1] = p[1];
            out[2] = p[0];
            // At 24 bits the alpha channel is dropped.
            if (bytesPerPixel == 4)
                out[3] = p[3];
        }
    }
    setIplStatus(kIplStatusOk);
}

bool iplDibDimensions(const void* dibBytes, size_t dibLength, int* width, int* height)
{
    DibLayout dib;
    // No status is set on either path.
    if (!readDibLayout(static_cast<const unsigned char*>(dibBytes), dibLength, dib))
        return false;
    *width = dib.width;
    *height = dib.height;
    return true;
}
