#include "ravelfit/core/image/MvLoadBmp.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using PixelB = QimRgbaT<unsigned char>;

constexpr uint32_t headersSize = 54; // file header 14 + information header 40

// The fields of the two headers after the signature, as the file holds them (little-endian).
struct BmpHeader {
    uint32_t pixelOffset;
    uint32_t infoSize;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
};

uint32_t readU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readU16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// The first 54 bytes of the file: signature, file size, reserved word, pixel offset, then
// the information header.
BmpHeader parseHeader(const unsigned char* bytes)
{
    BmpHeader h;
    h.pixelOffset = readU32(bytes + 10);
    h.infoSize = readU32(bytes + 14);
    h.width = int32_t(readU32(bytes + 18));
    h.height = int32_t(readU32(bytes + 22));
    h.planes = readU16(bytes + 26);
    h.bitsPerPixel = readU16(bytes + 28);
    h.compression = readU32(bytes + 30);
    return h;
}

bool supported(const BmpHeader& h)
{
    return h.infoSize == 40 && h.planes == 1 && (h.bitsPerPixel == 32 || h.bitsPerPixel == 24 || h.bitsPerPixel == 8) &&
           h.compression == 0;
}

void decodeRow(const unsigned char* in, unsigned bytesPerPixel, PixelB* out, unsigned width)
{
    for (unsigned c = 0; c < width; ++c, in += bytesPerPixel) {
        switch (bytesPerPixel) {
        case 4:
            out[c] = PixelB{in[2], in[1], in[0], in[3]};
            break;
        case 3:
            out[c] = PixelB{in[2], in[1], in[0], 255};
            break;
        default:
            out[c] = PixelB{in[0], in[0], in[0], 255};
            break;
        }
    }
}

// Size checks come before the image is sized, so a short or lying file is refused instead of
// loading as pixels nobody read, and a huge header cannot ask for memory the file never fills.
void readPixels(MvIfstream& file, const std::string& path, const BmpHeader& h, QimImgT<PixelB>& image)
{
    // A negative height (a top-down file) or a zero side is refused as the image's own
    // size check would refuse it.
    if (h.width < 1 || h.height < 1)
        mvAssertFailed(mvid::qimImgResize);
    if (h.pixelOffset < headersSize)
        throw MvException("BMP pixel data offset lies inside the headers", path);
    const unsigned width = unsigned(h.width);
    const unsigned height = unsigned(h.height);
    const unsigned bytesPerPixel = h.bitsPerPixel / 8u;
    const uint64_t stride = (uint64_t(width) * bytesPerPixel + 3) / 4 * 4;

    file.seekg(0, std::ios::end);
    const uint64_t fileSize = uint64_t(std::streamoff(file.tellg()));
    if (fileSize < h.pixelOffset || (fileSize - h.pixelOffset) / stride < height)
        throw MvException("BMP file is truncated", path);
    image.resize(width, height);

    file.seekg(std::streamoff(h.pixelOffset), std::ios::beg);
    std::vector<unsigned char> row(stride);
    for (unsigned k = 0; k < image.height(); ++k) {
        if (!file.read(reinterpret_cast<char*>(row.data()), std::streamsize(stride)))
            throw MvException("BMP file is truncated", path);
        // The first row in the file is the bottom of the picture.
        decodeRow(row.data(), bytesPerPixel, image.rowPtr(image.height() - 1 - k), image.width());
    }
}

} // namespace

bool mvLoadBmp(const std::string& path, QimImgT<PixelB>& image)
{
    MvIfstream file;
    if (!file.open(path, std::ios::binary, false))
        return false;

    unsigned char bytes[headersSize] = {' ', ' '};
    file.read(reinterpret_cast<char*>(bytes), 2);
    if (bytes[0] != 'B' || bytes[1] != 'M')
        throw MvException("File is not a BMP file", path);
    if (!file.read(reinterpret_cast<char*>(bytes + 2), headersSize - 2))
        throw MvException("BMP file is truncated", path);
    const BmpHeader header = parseHeader(bytes);
    if (!supported(header))
        throw MvException("Unsupported DIB type", path);

    QimImgT<PixelB> loaded;
    readPixels(file, path, header, loaded);
    image = std::move(loaded);
    return true;
}

bool mvLoadBmpGrey(const std::string& path, QimImgT<unsigned char>& image)
{
    QimImgT<PixelB> colour;
    if (!mvLoadBmp(path, colour))
        return false;
    QimImgT<unsigned char> grey(colour.width(), colour.height());
    const PixelB* in = colour.data();
    unsigned char* out = grey.data();
    for (std::size_t i = 0, n = colour.pixelCount(); i < n; ++i)
        out[i] = in[i].r;
    image = std::move(grey);
    return true;
}
