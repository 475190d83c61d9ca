/*
 * Writes an RGBA image as an uncompressed TGA: the 18-byte header, then rows of B, G, R and
 * optionally A bytes from the top row down, then the 26-byte 2.0 footer. Pixels are 32 bits when
 * qimAlphaMatters reports alpha and 24 bits otherwise. An unallocated or empty image is written as
 * a type-0 header with no pixels. Open and write failures set distinct last errors with the path.
 */
#include "plastiq/image/QimTgaFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimFileStream.h"

#include <vector>

using namespace plastiq::image::detail;

namespace {

// Type 2 is uncompressed true colour; type 0 means no image data. The last byte is the descriptor:
// 0x20 marks rows as stored top-down, so writePixels can start at row 0, and 0x28 adds 8 alpha
// bits.
bool writeHeader(std::FILE* file, const QimRgbaImage& image, bool alpha)
{
    const bool hasPixels = image.allocated() && image.width() > 0 && image.height() > 0;
    const auto w = static_cast<uint16_t>(hasPixels ? image.width() : 0);
    const auto h = static_cast<uint16_t>(hasPixels ? image.height() : 0);
    const uint8_t header[18] = {0,
                                0,
                                uint8_t(hasPixels ? 2 : 0),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                uint8_t(w),
                                uint8_t(w >> 8),
                                uint8_t(h),
                                uint8_t(h >> 8),
                                uint8_t(alpha ? 32 : 24),
                                uint8_t(alpha ? 0x28 : 0x20)};
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

// One row buffer is reused for every row; each pixel is reordered to TGA's blue-first byte order.
bool writePixels(std::FILE* file, const QimRgbaImage& image, bool alpha)
{
    const size_t bytes = alpha ? 4 : 3;
    std::vector<uint8_t> row(bytes * size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const QimRgba8* in = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            uint8_t* out = &row[bytes * size_t(x)];
            out[0] = in[x].b;
            out[1] = in[x].g;
            out[2] = in[x].r;
            if (alpha)
                out[3] = in[x].a;
        }
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size())
            return false;
    }
    return true;
}

// Extension and developer offsets are zero, so readers look for no extension area. The signature
// bytes match the ones qimLoadTga compares.
bool writeFooter(std::FILE* file)
{
    static const char footer[26] = {0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                                    'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};
    return std::fwrite(footer, 1, sizeof footer, file) == sizeof footer;
}

} // namespace

bool qimSaveTga(const std::string& path, const QimRgbaImage& image)
{
    FilePtr file = openFile(path, "wb");
    if (!file) {
        lastErrorSet(LE_FILE_NOT_WRITEABLE, path);
        return false;
    }
    // A TGA side is 16 bits: larger images cannot be stored.
    const bool fits = image.width() <= 0xFFFF && image.height() <= 0xFFFF;
    const bool alpha = qimAlphaMatters(image);
    const bool written = fits && writeHeader(file.get(), image, alpha) &&
                         (!image.allocated() || writePixels(file.get(), image, alpha)) && writeFooter(file.get());
    // closeFile is evaluated first, so the file is closed whether or not writing succeeded; a
    // failed close also counts as a write failure.
    if (!closeFile(file) || !written) {
        lastErrorSet(LE_FILE_WRITE, path);
        return false;
    }
    return true;
}
