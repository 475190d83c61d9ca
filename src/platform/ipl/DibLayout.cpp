/*
 * Checks the BITMAPINFOHEADER-shaped start of a packed DIB and works out where its palette and
 * pixel rows lie. Every offset is compared with the given length in 64-bit arithmetic before any
 * pixel is read. readDibLayout reads the header fields, readBitFields accepts just one set of
 * 32-bit masks, and the palette, row and total sizes follow from the width, the bit count and the
 * sign of the height. The little-endian readers are also used elsewhere.
 */
#include "platform/ipl/DibLayout.h"

#include <climits>

namespace platform::detail {

namespace {

// The smallest header taken; a shorter one is refused.
constexpr size_t kInfoHeaderBytes = 40;

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

bool isSupportedBitCount(unsigned bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Bit-field masks of 32-bit pixels: only the plain byte order (and alpha in the top
// byte, or none) is taken. Masks follow a 40-byte header, or sit inside a longer one.
bool readBitFields(const unsigned char* dib, size_t dibLength, uint32_t headerBytes, uint64_t& maskBytes,
                   bool& alphaByte)
{
    // After a 40-byte header the masks occupy bytes 40 to 51, so the DIB must hold at least 52
    // bytes. A longer header must itself be at least 52 bytes so that it contains them.
    if (dibLength < kInfoHeaderBytes + 12 || (headerBytes != kInfoHeaderBytes && headerBytes < kInfoHeaderBytes + 12))
        return false;
    if (readLe32(dib + 40) != 0x00FF0000u || readLe32(dib + 44) != 0x0000FF00u || readLe32(dib + 48) != 0x000000FFu)
        return false;
    // Only a header of 56 bytes or more has room for the alpha mask at offset 52.
    const uint32_t alphaMask = headerBytes >= 56 ? readLe32(dib + 52) : 0;
    if (alphaMask != 0 && alphaMask != 0xFF000000u)
        return false;
    // Only masks that follow a 40-byte header push the palette and pixels further along; inside a
    // longer header they are already counted in headerBytes.
    maskBytes = headerBytes == kInfoHeaderBytes ? 12 : 0;
    alphaByte = alphaMask != 0;
    return true;
}

} // namespace

uint32_t readLe32(const unsigned char* bytes)
{
    // The bytes 0x10, 0x20, 0x30, 0x40 give 0x40302010.
    return (uint32_t{bytes[0]}) | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

uint16_t readLe16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool readDibLayout(const unsigned char* dib, size_t dibLength, DibLayout& layout)
{
    if (!dib || dibLength < kInfoHeaderBytes)
        return false;
    const uint32_t headerBytes = readLe32(dib);
    const auto width = static_cast<int32_t>(readLe32(dib + 4));
    const auto height = static_cast<int32_t>(readLe32(dib + 8));
    const unsigned planes = readLe16(dib + 12);
    const unsigned bits = readLe16(dib + 14);
    const uint32_t compression = readLe32(dib + 16);
    const uint32_t coloursUsed = readLe32(dib + 32);
    if (headerBytes < kInfoHeaderBytes || headerBytes > dibLength)
        return false;
    // INT32_MIN is refused because its row count would not fit the int height of the layout.
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || !isSupportedBitCount(bits))
        return false;
    uint64_t maskBytes = 0;
    // Uncompressed 32-bit pixels treat the fourth byte as alpha; only masks without an alpha mask
    // turn this off.
    bool alphaByte = true;
    if (compression == kCompressionBitFields) {
        if (bits != 32 || !readBitFields(dib, dibLength, headerBytes, maskBytes, alphaByte))
            return false;
    } else if (compression != kCompressionNone) {
        return false;
    }

    // Palette: every index must have an entry for up to 8 bits; deeper formats may
    // still carry an optional table that the pixels follow.
    uint64_t entries = coloursUsed;
    if (bits <= 8) {
        // For example, 4 bits allow 16 entries, and a coloursUsed of 0 means the full table.
        const uint64_t maxEntries = uint64_t{1} << bits;
        if (entries == 0)
            entries = maxEntries;
        if (entries > maxEntries)
            return false;
    }
    // For an 8-bit DIB with a 40-byte header and coloursUsed 0, the pixels start at 40 + 256 * 4 =
    // 1064.
    const uint64_t pixelOffset = uint64_t{headerBytes} + maskBytes + entries * 4;
    // Rows are padded to 32 bits: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes.
    const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    // The subtraction runs only after pixelOffset is known to fit, so it cannot wrap. The product
    // cannot overflow either, since width and rows are each below 2^31 and bits is at most 32.
    if (pixelOffset > dibLength || rowBytes * rows > dibLength - pixelOffset)
        return false;

    layout.width = width;
    layout.height = static_cast<int>(rows);
    layout.bottomUp = height > 0;
    layout.bitCount = bits;
    // Deeper formats report no entries, although any optional table they carry has still been
    // skipped in pixelOffset.
    layout.paletteEntries = static_cast<unsigned>(bits <= 8 ? entries : 0);
    layout.palette = dib + headerBytes;
    layout.pixelOffset = static_cast<size_t>(pixelOffset);
    layout.rowBytes = static_cast<size_t>(rowBytes);
    layout.fourthByteIsAlpha = alphaByte;
    return true;
}

} // namespace platform::detail
