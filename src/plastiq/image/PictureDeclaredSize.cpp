#include "plastiq/image/PictureDeclaredSize.h"

#include "plastiq/image/QimFileStream.h"
#include "plastiq/image/TiffDirectory.h"

#include <cstring>

namespace plastiq::image::detail {

namespace {

using SizeReader = std::optional<PictureSize> (*)(FilePtr&);

uint32_t be16(const uint8_t* b)
{
    return (uint32_t(b[0]) << 8) | b[1];
}
uint32_t be32(const uint8_t* b)
{
    return (be16(b) << 16) | be16(b + 2);
}
uint32_t le16(const uint8_t* b)
{
    return (uint32_t(b[1]) << 8) | b[0];
}
uint32_t le32(const uint8_t* b)
{
    return (le16(b + 2) << 16) | le16(b);
}

// JPEG segments ahead of the frame header (thumbnails, profiles) are walked this far at
// most; a frame header further on is left to the decoder.
constexpr int64_t kJpegWalkLimit = int64_t(1) << 24;

bool readAt(FilePtr& file, int64_t offset, uint8_t* bytes, size_t count)
{
    return _fseeki64(file.get(), offset, SEEK_SET) == 0 && std::fread(bytes, 1, count, file.get()) == count;
}

std::optional<PictureSize> sizeOf(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return std::nullopt;
    return PictureSize{width, height};
}

// Signature, then the IHDR chunk: length, type, width, height (big-endian).
std::optional<PictureSize> pngSize(FilePtr& file)
{
    uint8_t head[24];
    if (!readAt(file, 0, head, sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return sizeOf(be32(head + 16), be32(head + 20));
}

// The logical screen after the six signature bytes.
std::optional<PictureSize> gifSize(FilePtr& file)
{
    uint8_t head[10];
    if (!readAt(file, 0, head, sizeof head))
        return std::nullopt;
    return sizeOf(le16(head + 6), le16(head + 8));
}

// The info header after the 14-byte file header: 16-bit sides in the oldest (12-byte)
// form, 32-bit signed ones in every later form; a negative height runs top-down.
std::optional<PictureSize> bmpSize(FilePtr& file)
{
    uint8_t info[12];
    if (!readAt(file, 14, info, sizeof info))
        return std::nullopt;
    if (le32(info) == 12)
        return sizeOf(le16(info + 4), le16(info + 6));
    const int32_t width = static_cast<int32_t>(le32(info + 4));
    const int32_t height = static_cast<int32_t>(le32(info + 8));
    if (width < 0 || height == INT32_MIN)
        return std::nullopt;
    return sizeOf(uint32_t(width), uint32_t(height < 0 ? -height : height));
}

bool isFrameMarker(uint8_t marker)
{
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandaloneMarker(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the segments after SOI to the first frame header; a scan before any frame header
// ends the walk. A height of 0 is given later by a DNL segment, so it declares nothing.
std::optional<PictureSize> jpegSize(FilePtr& file)
{
    int64_t offset = 2;
    uint8_t segment[9];
    while (offset < kJpegWalkLimit) {
        if (!readAt(file, offset, segment, 2) || segment[0] != 0xFF)
            return std::nullopt;
        const uint8_t marker = segment[1];
        if (marker == 0xFF) { // fill byte before the marker
            offset += 1;
            continue;
        }
        if (isStandaloneMarker(marker)) {
            offset += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || !readAt(file, offset, segment, sizeof segment))
            return std::nullopt;
        if (isFrameMarker(marker))
            return sizeOf(be16(segment + 7), be16(segment + 5));
        const uint32_t length = be16(segment + 2);
        if (length < 2)
            return std::nullopt;
        offset += 2 + int64_t(length);
    }
    return std::nullopt;
}

// The first directory through the TIFF reader's own bounds-checked directory walk.
std::optional<PictureSize> tiffSize(FilePtr& file)
{
    uint8_t head[8];
    uint64_t length = 0;
    if (!readAt(file, 0, head, sizeof head) || !remainingBytes(file.get(), length))
        return std::nullopt;
    const bool bigEndian = head[0] == 'M';
    const uint32_t firstDirectory = bigEndian ? be32(head + 4) : le32(head + 4);
    TiffStream stream(std::move(file), bigEndian, length + sizeof head);
    TiffDirectory directory;
    if (!readTiffDirectory(stream, firstDirectory, directory))
        return std::nullopt;
    return sizeOf(directory.width, directory.height);
}

SizeReader readerFor(const uint8_t (&head)[8])
{
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kPng, 8) == 0)
        return pngSize;
    if (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)
        return gifSize;
    if (head[0] == 'B' && head[1] == 'M')
        return bmpSize;
    if (head[0] == 0xFF && head[1] == 0xD8)
        return jpegSize;
    if (std::memcmp(head, "II\x2A\0", 4) == 0 || std::memcmp(head, "MM\0\x2A", 4) == 0)
        return tiffSize;
    return nullptr;
}

} // namespace

std::optional<PictureSize> readDeclaredPictureSize(const std::wstring& path)
{
    FilePtr file = openFile(path, "rb");
    uint8_t head[8];
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return std::nullopt;
    const SizeReader read = readerFor(head);
    return read ? read(file) : std::nullopt;
}

} // namespace plastiq::image::detail
