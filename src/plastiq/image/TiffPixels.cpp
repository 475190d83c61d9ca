/*
 * Turns the strips of a TIFF directory into an RGBA image. Each public reader first rejects
 * layouts it does not handle, returning false without an error, then builds a converter for one
 * packed row and hands it to readStrips. readStrips seeks to each strip, lets readRow uncompress
 * one row at a time into a shared buffer and converts it into a fresh image, assigned to the
 * output only after every row was read. Malformed data sets LE_FILE_CORRUPT through malformed.
 */
#include "plastiq/image/TiffPixels.h"

#include "common/LastError.h"
#include "plastiq/image/TiffCcitt.h"

#include <functional>

namespace plastiq::image::detail {

namespace {

// The most extra samples a pixel may carry (keeps row sizes far from overflow).
constexpr size_t kMaxExtraSamples = 16;

using RowConverter = std::function<void(const uint8_t* packed, QimRgba8* out)>;

bool malformed(const std::string& path, const char* reason)
{
    lastErrorSet(LE_FILE_CORRUPT, path + ": " + reason);
    return false;
}

bool isOneOf1248(uint16_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

// Sample x of `bits` bits, most significant first: with 4 bits, x = 3 starts at bit 12 and is the
// low nibble of packed[1]. Widths of 1, 2, 4 or 8 keep a sample within one byte.
unsigned sampleAt(const uint8_t* packed, uint32_t x, unsigned bits)
{
    const uint64_t bit = uint64_t(x) * bits;
    return (packed[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// Unpacks PackBits packets until the row is full; a packet running past the row's
// end fails.
bool readPackBitsRow(TiffStream& s, std::vector<uint8_t>& row)
{
    size_t filled = 0;
    while (filled < row.size()) {
        const int control = s.readByte();
        if (control < 0)
            return false;
        // The control byte is signed: 0..127 copies n + 1 literal bytes, -1..-127 repeats the next
        // byte 1 - n times (n = -3 gives 4 copies) and -128 is skipped.
        const int n = static_cast<int8_t>(control);
        if (n == -128)
            continue;
        const size_t count = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
        // Packets may not cross rows here; one that would overrun the remaining bytes fails the
        // row.
        if (count > row.size() - filled)
            return false;
        if (n >= 0) {
            if (!s.readBytes(row.data() + filled, count))
                return false;
        } else {
            const int value = s.readByte();
            if (value < 0)
                return false;
            std::fill_n(row.begin() + long(filled), count, static_cast<uint8_t>(value));
        }
        filled += count;
    }
    return true;
}

bool readRow(TiffStream& s, const TiffDirectory& d, std::vector<uint8_t>& row)
{
    switch (d.compression) {
    case kTiffCompressionPackBits:
        return readPackBitsRow(s, row);
    case kTiffCompressionCcittRle:
        // photometric 1 means black is zero, so white runs become 1 bits.
        return decodeCcittRow(s, d.width, d.photometric == 1, row);
    default:
        // Callers only let through directories accepted by compressionAllowed, so this case reads
        // uncompressed bytes.
        return s.readBytes(row.data(), row.size());
    }
}

// Reads every strip, one row at a time, and converts the rows from the top down.
bool readStrips(TiffStream& s, const TiffDirectory& d, uint64_t bitsPerPixel, const RowConverter& convert,
                const std::string& path, QimRgbaImage& image)
{
    if (d.stripOffsets.size() != d.stripByteCounts.size())
        return false;
    if (!qimSizeWithinLimits(d.width, d.height))
        return malformed(path, "image size out of range");
    // Rounds up to whole bytes: 24 bits per pixel at width 100 is 300 bytes, 1 bit at width 10 is
    // 2.
    const uint64_t rowBytes = (bitsPerPixel * d.width + 7) / 8;
    if (rowBytes > uint64_t(INT32_MAX))
        return malformed(path, "row size out of range");
    QimRgbaImage loaded(int(d.width), int(d.height));
    if (!loaded.allocated())
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    uint32_t y = 0;
    for (uint32_t offset : d.stripOffsets) {
        // Strips past the image's height are ignored; the default rowsPerStrip of UINT32_MAX lets
        // one strip hold every row.
        if (y == d.height)
            break;
        if (!s.seek(offset))
            return malformed(path, "strip offset beyond the end of the file");
        for (uint32_t r = 0; r < d.rowsPerStrip && y < d.height; ++r, ++y) {
            if (!readRow(s, d, row))
                return malformed(path, "strip data short or not decodable");
            convert(row.data(), loaded.writableRow(int(y)));
        }
    }
    if (y != d.height)
        return malformed(path, "strips hold fewer rows than the image");
    image = loaded;
    return true;
}

bool compressionAllowed(const TiffDirectory& d, bool ccittAllowed)
{
    return d.compression == kTiffCompressionNone || d.compression == kTiffCompressionPackBits ||
           (ccittAllowed && d.compression == kTiffCompressionCcittRle);
}

} // namespace

bool readTiffGrey(TiffStream& s, const TiffDirectory& d, const std::string& path, QimRgbaImage& image)
{
    if (d.bitsPerSample.size() != 1 || !isOneOf1248(d.bitsPerSample[0]))
        return false;
    const unsigned bits = d.bitsPerSample[0];
    // Compression 2 is accepted only for 1-bit grey.
    if (!compressionAllowed(d, bits == 1))
        return false;
    const unsigned max = (1u << bits) - 1;
    const bool whiteIsZero = d.photometric == 0;
    const uint32_t width = d.width;
    return readStrips(
        s, d, bits,
        [=](const uint8_t* packed, QimRgba8* out) {
            for (uint32_t x = 0; x < width; ++x) {
                unsigned v = sampleAt(packed, x, bits);
                // photometric 0 stores white as zero, so values are inverted before scaling;
                // scaling maps a 4-bit 10 to 10 * 255 / 15 = 170.
                if (whiteIsZero)
                    v = max - v;
                if (bits < 8)
                    v = v * 255 / max;
                const auto g = static_cast<uint8_t>(v);
                out[x] = {g, g, g, 255};
            }
        },
        path, image);
}

bool readTiffRgb(TiffStream& s, const TiffDirectory& d, const std::string& path, QimRgbaImage& image)
{
    if (d.extraSamples.size() > kMaxExtraSamples || d.bitsPerSample.size() != 3 + d.extraSamples.size() ||
        !compressionAllowed(d, false))
        return false;
    for (uint16_t bits : d.bitsPerSample)
        if (bits != 8)
            return false;
    const size_t samples = d.bitsPerSample.size();
    size_t alphaIndex = 0;
    // Only the first extra sample marked 2 becomes alpha; 0 means none, as real indices start at
    // 3. For extras {2}, samples is 4 and alphaIndex 3.
    for (size_t i = 0; i < d.extraSamples.size() && alphaIndex == 0; ++i)
        if (d.extraSamples[i] == 2)
            alphaIndex = 3 + i;
    const uint32_t width = d.width;
    return readStrips(
        s, d, 8 * samples,
        [=](const uint8_t* packed, QimRgba8* out) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = packed + size_t(x) * samples;
                out[x] = {p[0], p[1], p[2], alphaIndex ? p[alphaIndex] : uint8_t(255)};
            }
        },
        path, image);
}

bool readTiffPalette(TiffStream& s, const TiffDirectory& d, const std::string& path, QimRgbaImage& image)
{
    if (d.bitsPerSample.size() != 1 || !isOneOf1248(d.bitsPerSample[0]) || !compressionAllowed(d, false))
        return false;
    const unsigned bits = d.bitsPerSample[0];
    const size_t entries = size_t{1} << bits;
    // The map holds all reds, then all greens, then all blues, each 2^bits long, so 4 bits need 48
    // values and sampleAt indices stay below entries.
    if (d.colourMap.size() != 3 * entries)
        return false;
    const std::vector<uint16_t> map = d.colourMap;
    const uint32_t width = d.width;
    return readStrips(
        s, d, bits,
        [=](const uint8_t* packed, QimRgba8* out) {
            for (uint32_t x = 0; x < width; ++x) {
                const unsigned i = sampleAt(packed, x, bits);
                out[x] = {uint8_t(map[i]), uint8_t(map[i + entries]), uint8_t(map[i + 2 * entries]), 255};
            }
        },
        path, image);
}

} // namespace plastiq::image::detail
