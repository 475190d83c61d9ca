/*
 * Recognises and loads TIFF files. The first four bytes give the byte order. A TiffStream then
 * reads the first directory, and its photometric value picks the grey, RGB or palette reader,
 * which fills the image. Failures set a last error with the path, or with a plain message when the
 * photometric value is not supported.
 */
#include "plastiq/image/QimTiffFile.h"

#include "common/LastError.h"
#include "plastiq/image/TiffPixels.h"

#include <cstring>

using namespace plastiq::image::detail;

namespace {

constexpr uint8_t kLittleEndianHeader[4] = {'I', 'I', 42, 0};
constexpr uint8_t kBigEndianHeader[4] = {'M', 'M', 0, 42};

bool failWith(LastErrorCode code, const std::string& detail)
{
    lastErrorSet(code, detail);
    return false;
}

} // namespace

bool qimIsTiffFile(const std::string& path)
{
    FilePtr file = openFile(path, "rb");
    if (!file)
        return failWith(LE_FILE_NOT_READABLE, path);
    uint8_t head[8];
    // All eight header bytes must be present, though only the byte-order mark and the 42 are
    // compared.
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return failWith(LE_FILE_CORRUPT, path);
    return std::memcmp(head, kLittleEndianHeader, 4) == 0 || std::memcmp(head, kBigEndianHeader, 4) == 0;
}

bool qimLoadTiff(const std::string& path, QimRgbaImage& image)
{
    FilePtr file = openFile(path, "rb");
    if (!file)
        return failWith(LE_FILE_NOT_READABLE, path);
    uint64_t length = 0;
    uint8_t head[4];
    // The length is taken while the position is still 0, so the stream gets the size of the whole
    // file.
    if (!remainingBytes(file.get(), length) || std::fread(head, 1, 4, file.get()) != 4)
        return failWith(LE_FILE_CORRUPT, path);
    const bool bigEndian = std::memcmp(head, kBigEndianHeader, 4) == 0;
    if (!bigEndian && std::memcmp(head, kLittleEndianHeader, 4) != 0)
        return failWith(LE_FILE_TYPE, path);

    TiffStream stream(std::move(file), bigEndian, length);
    // The word after the byte-order mark is the offset of the first directory, read in the file's
    // byte order. Only that first image is loaded.
    uint32_t offset = 0;
    TiffDirectory directory;
    if (!stream.read32(offset) || !readTiffDirectory(stream, offset, directory) || directory.width == 0 ||
        directory.height == 0)
        return failWith(LE_FILE_CORRUPT, path);

    switch (directory.photometric) {
    // 0 and 1 are white-is-zero and black-is-zero grey; 2 is RGB and 3 is palette.
    case 0:
    case 1:
        return readTiffGrey(stream, directory, path, image);
    case 2:
        return readTiffRgb(stream, directory, path, image);
    case 3:
        return readTiffPalette(stream, directory, path, image);
    default:
        return failWith(LE_ERROR, "Unable to read TIFF extension images");
    }
}
