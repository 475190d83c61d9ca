/*
 * Reads TGA files into RGBA images. Both entry points open the file and read the 26-byte footer at
 * its end. qimIsTgaFile stops there and answers from the signature. qimLoadTga goes on: it checks
 * the extension area when the footer points to one, reads the 18-byte header, skips the image ID,
 * reads any colour map and hands every remaining byte to decodeTgaPixels. Each failure after
 * opening goes through corrupt, which sets LE_FILE_CORRUPT with the path.
 */
#include "plastiq/image/QimTgaFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimFileStream.h"
#include "plastiq/image/TgaPixels.h"
#include "plastiq/util/QutStrings.h"

#include <cstring>

using namespace plastiq::image::detail;

namespace {

// Footer layout: a 4-byte extension offset, a 4-byte developer offset, the 17 signature bytes
// compared below, then a final NUL.
constexpr long kFooterBytes = 26;
constexpr size_t kExtensionAreaBytes = 495;
constexpr size_t kHeaderBytes = 18;
constexpr char kSignature[] = "TRUEVISION-XFILE.";
constexpr size_t kSignatureCompared = 17;

struct Footer {
    uint32_t extensionOffset = 0;
    bool signed2 = false; // carries the 2.0 signature
};

// Every TGA field is little-endian: bytes 78 56 34 12 give 0x12345678.
uint32_t le32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Seeks 26 bytes back from the end, so a file shorter than the footer fails here. Only the
// extension offset and the signature are kept.
bool readFooter(std::FILE* file, Footer& footer)
{
    uint8_t bytes[kFooterBytes];
    if (std::fseek(file, -kFooterBytes, SEEK_END) != 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    footer.extensionOffset = le32(bytes);
    footer.signed2 = std::memcmp(bytes + 8, kSignature, kSignatureCompared) == 0;
    return true;
}

// Unpacks the header in on-disk order: ID length, colour-map type, image type, first map index,
// map length, entry bits, x and y origin, width, height, pixel depth, descriptor.
bool readHeader(std::FILE* file, TgaHeader& h)
{
    uint8_t b[kHeaderBytes];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, sizeof b, file) != sizeof b)
        return false;
    h = {b[0],        b[1],         b[2],         le16(b + 3),  le16(b + 5), b[7],
         le16(b + 8), le16(b + 10), le16(b + 12), le16(b + 14), b[16],       b[17]};
    return true;
}

// Colour-map entries: up to 8 bits one byte, 16 one 16-bit value, 24 three bytes,
// 32 four bytes, each little-endian.
bool readColourMap(std::FILE* file, const TgaHeader& h, std::vector<uint32_t>& map)
{
    // Runs at the file position just past the image ID. Zero-bit and over-32-bit entries are
    // rejected. Entry sizes round up to whole bytes: a 24-bit entry stored B, G, R becomes B |
    // G<<8 | R<<16, which puts red in bits 16-23, where PixelFormat::convert reads it.
    if (h.colourMapEntryBits == 0 || h.colourMapEntryBits > 32)
        return false;
    const size_t entryBytes = (h.colourMapEntryBits + 7u) / 8;
    std::vector<uint8_t> bytes(entryBytes * h.colourMapLength);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    map.resize(h.colourMapLength);
    for (size_t i = 0; i < map.size(); ++i) {
        uint32_t v = 0;
        for (size_t k = 0; k < entryBytes; ++k)
            v |= uint32_t{bytes[i * entryBytes + k]} << (8 * k);
        map[i] = v;
    }
    return true;
}

// Returns false so callers can report and fail in one statement.
bool corrupt(const std::wstring& path)
{
    lastErrorSet(LE_FILE_CORRUPT, qutToNarrow(path));
    return false;
}

bool isKnownType(uint8_t type)
{
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
}

// Opens the file and reads its footer; failures set last error 4 or 1.
FilePtr openWithFooter(const std::wstring& path, Footer& footer)
{
    FilePtr file = openFile(path, "rb");
    if (!file) {
        lastErrorSet(LE_FILE_NOT_READABLE, qutToNarrow(path));
        return nullptr;
    }
    if (!readFooter(file.get(), footer)) {
        corrupt(path);
        return nullptr;
    }
    return file;
}

} // namespace

bool qimIsTgaFile(const std::wstring& path)
{
    Footer footer;
    return openWithFooter(path, footer) && footer.signed2;
}

bool qimIsTgaFile(const std::string& path)
{
    return qimIsTgaFile(qutToWide(path));
}

bool qimLoadTga(const std::wstring& path, QimRgbaImage& image)
{
    Footer footer;
    FilePtr file = openWithFooter(path, footer);
    if (!file)
        return false;
    // The extension area is read to check it is there; its content is not used.
    uint8_t extension[kExtensionAreaBytes];
    // Checked only when the footer has the signature and a non-zero offset. A file without the
    // signature loads without this check.
    if (footer.signed2 && footer.extensionOffset != 0 &&
        (_fseeki64(file.get(), int64_t(footer.extensionOffset), SEEK_SET) != 0 ||
         std::fread(extension, 1, sizeof extension, file.get()) != sizeof extension))
        return corrupt(path);

    TgaHeader header;
    // The seek skips the image ID field, so the colour map or the pixels start at the current
    // position.
    if (!readHeader(file.get(), header) || std::fseek(file.get(), long(kHeaderBytes + header.idLength), SEEK_SET) != 0)
        return corrupt(path);
    std::vector<uint32_t> map;
    if (header.colourMapType == 1 && !readColourMap(file.get(), header, map))
        return corrupt(path);
    if (header.width == 0 || header.height == 0)
        return corrupt(path);
    // Type 0 holds no image data: the load succeeds and leaves image as it was.
    if (header.imageType == 0)
        return true;
    if (!isKnownType(header.imageType))
        return corrupt(path);

    // Everything up to the end of the file is read, footer included. The decoder takes only the
    // bytes it needs from the front.
    uint64_t remaining = 0;
    if (!remainingBytes(file.get(), remaining))
        return corrupt(path);
    std::vector<uint8_t> data(static_cast<size_t>(remaining));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size() ||
        !decodeTgaPixels(header, map, data, image))
        return corrupt(path);
    return true;
}

bool qimLoadTga(const std::string& path, QimRgbaImage& image)
{
    return qimLoadTga(qutToWide(path), image);
}
