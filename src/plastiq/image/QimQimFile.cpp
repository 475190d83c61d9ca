/*
 * Recognises and loads QIMFF001 texture-coordinate grids. The signature goes through
 * QutBinaryFileC, the 56 header bytes after it give little-endian width and height, and the cells
 * of two floats are read row by row into a grid. The same path is opened a second time to measure
 * the file, so the header's size is checked against the bytes present before the grid is
 * allocated.
 */
#include "plastiq/image/QimQimFile.h"

#include "common/QutBinaryFile.h"
#include "plastiq/image/QimFileStream.h"

#include <cstring>

using plastiq::image::detail::openFile;
using plastiq::image::detail::remainingBytes;

namespace {

constexpr char kSignature[] = "QIMFF001";
constexpr size_t kHeaderBytes = 56; // after the signature
// The 8 signature bytes plus the 56 header bytes.
constexpr uint64_t kCellsStart = 64;
static_assert(sizeof(std::array<float, 2>) == 8, "grid cells are read as 8-byte pairs");

int32_t le32(const unsigned char* p)
{
    // Least significant byte first, whatever the host's byte order: bytes 04 00 00 00 give 4.
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// Bytes in the file after its header, or 0 when the length cannot be found.
uint64_t cellBytesInFile(const std::string& path)
{
    auto file = openFile(path, "rb");
    uint64_t length = 0;
    if (!file || !remainingBytes(file.get(), length) || length < kCellsStart)
        return 0;
    return length - kCellsStart;
}

} // namespace

bool qimIsQimFile(const std::string& path)
{
    return QutBinaryFileC(kSignature).isFileOfType(path);
}

bool qimLoadQimFile(const std::string& path, QimTexCoordGrid& grid)
{
    QutBinaryFileC file(kSignature);
    if (!file.openRead(path))
        return false;
    unsigned char header[kHeaderBytes];
    if (!file.read(header, kHeaderBytes, 1))
        return false;
    const int32_t width = le32(header);
    const int32_t height = le32(header + 4);
    // The grid is sized from the header only when the file can hold every cell.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > cellBytesInFile(path) / 8) {
        lastErrorSet(LE_FILE_CORRUPT, path);
        return false;
    }
    QimTexCoordGrid loaded(static_cast<uint32_t>(height), static_cast<uint32_t>(width));
    // Each row is width x 8 bytes, two 4-byte floats per cell, read straight into the grid's
    // storage.
    if (!file.read(loaded.data(), size_t(width) * 8, size_t(height)))
        return false;
    grid = std::move(loaded);
    return true;
}
