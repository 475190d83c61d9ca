/*
 * Encodes an 8-bit RGB image as an uncompressed PNG byte stream and writes it to a file. encodePng
 * emits the signature and then the IHDR, IDAT and IEND chunks through putChunk. putChunk frames
 * each chunk with its big-endian length and a CRC-32 over the type and data. The IDAT data comes
 * from storedZlib, which wraps the filtered rows in stored deflate blocks followed by an Adler-32
 * trailer.
 */
#include "PngWriter.h"

#include <array>
#include <fstream>

namespace modelgen {

namespace {

// The chunks' CRC-32 (reflected polynomial), byte by byte through a table of all 256 bytes.
constexpr uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFFu;
// A chunk's type is four letters.
constexpr int kChunkTypeLength = 4;
// The zlib header of a stream without a dictionary and with the least compression, a stored block's largest
// length, and the Adler-32 checksum's modulus.
constexpr uint8_t kZlibMethod = 0x78, kZlibFlags = 0x01;
constexpr size_t kStoredBlockMax = 65535;
constexpr uint32_t kAdlerModulus = 65521;
// The file's signature, and the header's bit depth and colour type (8-bit RGB; no interlace).
const std::vector<uint8_t> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kBitDepth = 8, kColourTypeRgb = 2;
constexpr int kBytesPerPixel = 3;

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < t.size(); ++n) {
            uint32_t c = n;
            for (int k = 0; k < kBitsPerByte; ++k)
                c = (c & 1u) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit lets a previous result be passed in as crc to continue over
    // more bytes; the default 0 starts a fresh checksum.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & kByteMask] ^ (crc >> kBitsPerByte);
    return ~crc;
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    // Most significant byte first: 258 is written as 0, 0, 1, 2.
    for (int shift = 3 * kBitsPerByte; shift >= 0; shift -= kBitsPerByte)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts only the data, while the CRC covers the type and the data but not the
    // length.
    putU32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + kChunkTypeLength);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putU32(out, crc32(body.data(), body.size()));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> z{kZlibMethod, kZlibFlags};
    size_t pos = 0;
    // The do-while gives empty input one final, empty block. Input of 70000 bytes becomes blocks
    // of 65535 and 4465 bytes.
    do {
        const size_t n = std::min(kStoredBlockMax, raw.size() - pos);
        const bool last = pos + n == raw.size();
        // The block's first byte holds only the final-block flag; its type bits stay zero.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> kBitsPerByte));
        // The length is followed by its ones' complement, each little-endian: 65535 gives FF FF 00
        // 00.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> kBitsPerByte));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The checksum covers the uncompressed bytes. Reducing at every step keeps a and b below the
    // modulus, so the shift below cannot overflow.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % kAdlerModulus;
        b = (b + a) % kAdlerModulus;
    }
    putU32(z, (b << (2 * kBitsPerByte)) | a);
    return z;
}

} // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> out = kPngSignature;
    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    // The compression, filter and interlace methods are all 0.
    header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});
    putChunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    // Each row is prefixed by one filter byte, so a 2 by 2 image gives 2 × (6 + 1) = 14 bytes. rgb
    // must hold at least width × height × 3 bytes, with rows from the top.
    raw.reserve(size_t(height) * (size_t(width) * kBytesPerPixel + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * kBytesPerPixel;
        raw.insert(raw.end(), row, row + width * kBytesPerPixel);
    }
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    const std::vector<uint8_t> bytes = encodePng(width, height, rgb);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(file);
}

} // namespace modelgen
