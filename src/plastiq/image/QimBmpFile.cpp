/*
 * Reads and writes BMP files for RGBA images by moving whole packed DIBs between the file and the
 * image's fromDib and toDib conversions, so only the 14-byte file header is handled here. Loading
 * checks the magic bytes and the declared file size against the bytes left in the stream before
 * allocating. It then reads the DIB into an iplMalloc buffer, converts it into a fresh image and
 * only then replaces the caller's. Every failure goes through failWith, so each reader and writer
 * returns false with the last error set.
 */
#include "plastiq/image/QimBmpFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimFileStream.h"

#include <cstdlib>
#include <memory>

using plastiq::image::detail::closeFile;
using plastiq::image::detail::openFile;
using plastiq::image::detail::remainingBytes;

namespace {

constexpr size_t kFileHeaderBytes = 14;

// Frees the DIB read buffer with iplFree, matching the iplMalloc that made it.
struct IplBufferFree {
    void operator()(void* buffer) const { iplFree(buffer); }
};

// The buffer from toDib is released with std::free, as that conversion's contract requires.
struct CFree {
    void operator()(void* buffer) const { std::free(buffer); }
};

bool failWith(LastErrorCode code, const std::string& detail)
{
    lastErrorSet(code, detail);
    return false;
}

// Works in two passes. The first pass stops at the first nonzero alpha and leaves the image
// untouched. Only when every alpha is 0 does the second pass set them all to 255.
void makeOpaqueWhenAlphaEmpty(QimRgbaImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QimRgba8* row = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x].a != 0)
                return;
    }
    for (int y = 0; y < image.height(); ++y) {
        QimRgba8* row = image.writableRow(y);
        for (int x = 0; x < image.width(); ++x)
            row[x].a = 255;
    }
}

} // namespace

bool qimIsBmpFile(const std::string& path)
{
    auto file = openFile(path, "rb");
    char magic[2];
    return file && std::fread(magic, 1, 2, file.get()) == 2 && magic[0] == 'B' && magic[1] == 'M';
}

bool qimLoadBmp(const std::string& path, QimRgbaImage& image)
{
    auto file = openFile(path, "rb");
    if (!file)
        return failWith(LE_FILE_NOT_READABLE, path);
    unsigned char header[kFileHeaderBytes];
    if (std::fread(header, 1, kFileHeaderBytes, file.get()) != kFileHeaderBytes || header[0] != 'B' || header[1] != 'M')
        return failWith(LE_FILE_TYPE, "Image file is not a DIB, or cannot be read.");

    // The header's file size decides how much is read: it must cover the file header
    // and must not claim more bytes than the file holds.
    const uint32_t fileSize =
        uint32_t{header[2]} | uint32_t{header[3]} << 8 | uint32_t{header[4]} << 16 | uint32_t{header[5]} << 24;
    // Example: size bytes 36 00 01 00 give 0x10036 = 65590, of which 65576 are the DIB. Rejecting
    // sizes below 14 keeps the subtraction below from wrapping.
    if (fileSize < kFileHeaderBytes)
        return failWith(LE_FILE_CORRUPT, "File size in the BMP header is below 14 bytes.");
    const size_t dibBytes = fileSize - kFileHeaderBytes;
    uint64_t available = 0;
    // The size is compared with what the stream really holds, so a header claiming gigabytes
    // causes no large allocation.
    if (!remainingBytes(file.get(), available) || dibBytes > available)
        return failWith(LE_FILE_CORRUPT, "File read error.");

    std::unique_ptr<void, IplBufferFree> dib(iplMalloc(dibBytes));
    if (!dib)
        return failWith(LE_OUT_OF_MEMORY, "Memory allocation error.");
    if (std::fread(dib.get(), 1, dibBytes, file.get()) != dibBytes)
        return failWith(LE_FILE_CORRUPT, "File read error.");

    // Converting into a local image means a failed conversion leaves the caller's image unchanged.
    QimRgbaImage loaded;
    if (!loaded.fromDib(dib.get(), dibBytes))
        return failWith(LE_ERROR, "Unable to convert DIB image to IPL image.");
    makeOpaqueWhenAlphaEmpty(loaded);
    // Assignment shares the loaded holder rather than copying pixels.
    image = loaded;
    return true;
}

bool qimSaveBmp(const std::string& path, const QimRgbaImage& image)
{
    auto file = openFile(path, "wb");
    if (!file)
        return failWith(LE_FILE_NOT_WRITEABLE, path);
    uint32_t dibSize = 0;
    QimBmpFileHeader header{};
    std::unique_ptr<void, CFree> dib(image.toDib(&dibSize, &header));
    if (!dib)
        return failWith(LE_ERROR, "Unable to convert IPL image to DIB image.");
    const bool written = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size() &&
                         std::fwrite(dib.get(), 1, dibSize, file.get()) == dibSize;
    // The file is closed before the result is judged, so it is closed on every path, and a close
    // that fails to flush also counts as a write error.
    if (!closeFile(file) || !written)
        return failWith(LE_FILE_WRITE, "File write error.");
    return true;
}
