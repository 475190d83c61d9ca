/*
 * Writes an image as a BMP file. headers lays out the 54-byte file and info header with putU16 and
 * putU32. mvSaveBmp checks the size first, writes that header, then writes the rows from the
 * bottom up, each converted to blue-green-red in one reused, padded buffer.
 */
#include "ravelfit/core/files/MvSaveBmp.h"

#include "ravelfit/core/files/MvFileStream.h"

#include <cstdint>
#include <vector>

namespace {

// A 14-byte file header followed by the 40-byte info header; pixel data starts right after them.
const std::uint32_t headerBytes = 54;

// Little-endian, low byte first, as every BMP header field is stored.
void putU16(std::vector<char>& out, std::uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void putU32(std::vector<char>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((v >> shift) & 0xFF));
}

// Fields in order: file size, reserved zero, pixel offset, info size 40, width, height (positive,
// so rows run bottom-up), one plane, 24 bits, no compression, pixel bytes, then four zeros.
std::vector<char> headers(std::uint32_t width, std::uint32_t height, std::uint32_t imageBytes)
{
    std::vector<char> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, headerBytes + imageBytes);
    putU32(out, 0);
    putU32(out, headerBytes);
    putU32(out, 40);
    putU32(out, width);
    putU32(out, height);
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);
    putU32(out, imageBytes);
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    return out;
}

} // namespace

bool mvSaveBmp(const std::string& path, const QimImgT<QimRgbaT<unsigned char>>& image)
{
    // Each row is padded to a multiple of four bytes, computed in 64 bits so a large width cannot
    // wrap; for example, width 5 gives 15 bytes, rounded to (15 + 3) / 4 * 4 = 16.
    const std::uint64_t rowBytes = (std::uint64_t(image.width()) * 3 + 3) / 4 * 4;
    const std::uint64_t imageBytes = rowBytes * image.height();
    // Tested before opening, so an oversize image creates no file.
    if (headerBytes + imageBytes > 0xFFFFFFFFu)
        return false;

    MvOfstream file;
    if (!file.open(path, std::ios::binary, false))
        return false;
    const std::vector<char> head = headers(image.width(), image.height(), std::uint32_t(imageBytes));
    file.write(head.data(), std::streamsize(head.size()));

    // Zeroed once; the loop writes only the first 3 * width bytes, so the padding stays zero in
    // every row.
    std::vector<char> row(static_cast<std::size_t>(rowBytes), 0);
    // Counts r from height - 1 down to 0; a zero height writes no rows.
    for (unsigned r = image.height(); r-- > 0;) {
        const QimRgbaT<unsigned char>* pixel = image.rowPtr(r);
        for (unsigned c = 0; c < image.width(); ++c) {
            row[3 * std::size_t(c)] = char(pixel[c].b);
            row[3 * std::size_t(c) + 1] = char(pixel[c].g);
            row[3 * std::size_t(c) + 2] = char(pixel[c].r);
        }
        file.write(row.data(), std::streamsize(row.size()));
    }
    return true;
}
