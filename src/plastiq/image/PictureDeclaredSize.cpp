#include "plastiq/image/PictureDeclaredSize.h"

#include "plastiq/image/QimFileStream.h"
#include "plastiq/image/TiffDirectory.h"

#include <algorithm>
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

// JPEG segments ahead of the frame header (thumbnails, profiles) and GIF extensions ahead of
// the first image are walked this far at most; a header further on is not found.
constexpr int64_t kHeaderWalkLimit = int64_t(1) << 24;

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

// The logical screen and the first image, which may reach beyond the screen: decoders differ
// in which of the two sizes their bitmap takes, so the larger extent of both counts. Extensions
// before the image are skipped; a file without an image declares nothing.
std::optional<PictureSize> gifSize(FilePtr& file)
{
    uint8_t screen[7];
    if (!readAt(file, 6, screen, sizeof screen))
        return std::nullopt;
    std::FILE* f = file.get();
    int64_t offset = 6 + int64_t(sizeof screen);
    if (screen[4] & 0x80) // global colour table
        offset += 3 * (int64_t(2) << (screen[4] & 7));
    if (_fseeki64(f, offset, SEEK_SET) != 0)
        return std::nullopt;
    while (_ftelli64(f) < kHeaderWalkLimit) {
        const int block = std::getc(f);
        if (block == 0x2C) {
            uint8_t image[8];
            if (std::fread(image, 1, sizeof image, f) != sizeof image)
                return std::nullopt;
            return sizeOf(std::max(le16(screen), le16(image) + le16(image + 4)),
                          std::max(le16(screen + 2), le16(image + 2) + le16(image + 6)));
        }
        if (block != 0x21 || std::getc(f) == EOF)
            return std::nullopt;
        // The extension's sub-blocks, each behind its length, up to an empty one.
        for (int length = std::getc(f); length != 0; length = std::getc(f))
            if (length == EOF || _fseeki64(f, length, SEEK_CUR) != 0)
                return std::nullopt;
    }
    return std::nullopt;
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

// The next marker as the decoder finds it: bytes up to the next 0xFF are skipped, so are fill
// bytes (0xFF) before the marker, and 0xFF 0x00 is a stuffed data byte, not a marker.
std::optional<uint8_t> nextJpegMarker(std::FILE* file, int64_t& offset)
{
    while (offset < kHeaderWalkLimit) {
        int c = std::getc(file);
        ++offset;
        if (c != 0xFF) {
            if (c == EOF)
                return std::nullopt;
            continue;
        }
        do {
            c = std::getc(file);
            ++offset;
        } while (c == 0xFF);
        if (c == EOF)
            return std::nullopt;
        if (c != 0)
            return uint8_t(c);
    }
    return std::nullopt;
}

// Walks the segments after SOI to the first frame header. A scan, the image's end or a second
// SOI before any frame header ends the walk, and so does a side of 0: its height would come
// later in a DNL segment, which the decoder does not take.
std::optional<PictureSize> jpegSize(FilePtr& file)
{
    std::FILE* f = file.get();
    int64_t offset = 2;
    if (_fseeki64(f, offset, SEEK_SET) != 0)
        return std::nullopt;
    while (const std::optional<uint8_t> marker = nextJpegMarker(f, offset)) {
        if (isStandaloneMarker(*marker))
            continue;
        if (*marker == 0xDA || *marker == 0xD9 || *marker == 0xD8)
            return std::nullopt;
        uint8_t segment[7];
        if (std::fread(segment, 1, 2, f) != 2)
            return std::nullopt;
        if (isFrameMarker(*marker))
            return std::fread(segment + 2, 1, 5, f) == 5 ? sizeOf(be16(segment + 5), be16(segment + 3)) : std::nullopt;
        const uint32_t length = be16(segment);
        if (length < 2 || _fseeki64(f, int64_t(length) - 2, SEEK_CUR) != 0)
            return std::nullopt;
        offset += int64_t(length);
    }
    return std::nullopt;
}

// The largest width and height among the first directory's entries: decoders differ in which of
// two duplicate entries they take, and the larger one is the one that costs.
std::optional<PictureSize> largestTiffSides(TiffStream& stream, uint32_t offset)
{
    uint16_t entries = 0;
    if (!stream.seek(offset) || !stream.read16(entries) || !stream.fits(uint64_t(offset) + 2, entries, 12))
        return std::nullopt;
    PictureSize largest;
    for (uint16_t i = 0; i < entries; ++i) {
        uint16_t tag = 0, type = 0;
        uint32_t count = 0;
        uint8_t field[4];
        if (!stream.read16(tag) || !stream.read16(type) || !stream.read32(count) || !stream.readBytes(field, 4))
            return std::nullopt;
        if (tag != 256 && tag != 257)
            continue;
        const uint32_t value = type == kTiffTypeShort ? stream.short0(field) : stream.long0(field);
        uint32_t& side = tag == 256 ? largest.width : largest.height;
        side = std::max(side, value);
    }
    return largest;
}

// The first directory through the TIFF reader's own bounds-checked directory walk, which also
// refuses entry types it does not know; then the largest sides among its entries.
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
    const std::optional<PictureSize> largest = largestTiffSides(stream, firstDirectory);
    return largest ? sizeOf(largest->width, largest->height) : std::nullopt;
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

DeclaredPictureSize readDeclaredPictureSize(const std::wstring& path)
{
    FilePtr file = openFile(path, "rb");
    uint8_t head[8];
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return {};
    const SizeReader read = readerFor(head);
    if (!read)
        return {};
    return DeclaredPictureSize{true, read(file)};
}

} // namespace plastiq::image::detail
