/*
 * Decodes TGA pixel data into an RGBA image. formatOf turns the header into a PixelFormat that
 * says how many bytes make one pixel and how they map to RGBA. decodeRow reads each stored row,
 * raw or as run-length packets, through a ByteCursor that never reads past the data.
 * decodeTgaPixels then places each row according to the descriptor's order bits. The result is
 * built in a separate image and assigned to the caller's image only when every row decodes.
 */
#include "plastiq/image/TgaPixels.h"

namespace plastiq::image::detail {

namespace {

constexpr uint8_t kDescriptorAlphaBits = 0x0F;
constexpr uint8_t kDescriptorRightToLeft = 0x10;
constexpr uint8_t kDescriptorTopDown = 0x20;

// Turns one stored pixel value (its bytes) into an RGBA pixel.
struct PixelFormat {
    enum class Kind { TrueColour, Mapped, Grey } kind;
    unsigned bytes;     // stored bytes per pixel
    unsigned alphaBits; // descriptor bits 0-3
    unsigned greyBits;  // grey images: value bits of the first byte
    const std::vector<uint32_t>* map;

    // True-colour bytes are B, G, R, then A when four bytes are stored. With alphaBits set, alpha
    // is masked to those bits, so 8 bits keep the whole byte. With three bytes, alpha is 255.
    bool convert(const uint8_t* p, QimRgba8& out) const
    {
        const unsigned alphaMask = (1u << alphaBits) - 1;
        switch (kind) {
        case Kind::TrueColour:
            out = {p[2], p[1], p[0], uint8_t(bytes == 4 ? (alphaBits > 0 ? p[3] & alphaMask : p[3]) : 255)};
            return true;
        // The index is little-endian over the stored bytes, and an index past the map fails the
        // decode. Map entries carry blue in bits 0-7, green in 8-15, red in 16-23 and alpha above
        // that.
        case Kind::Mapped: {
            uint32_t index = 0;
            for (unsigned i = 0; i < bytes; ++i)
                index |= uint32_t{p[i]} << (8 * i);
            if (index >= map->size())
                return false;
            const uint32_t e = (*map)[index];
            out = {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e), uint8_t(alphaBits > 0 ? (e >> 24) & alphaMask : 255)};
            return true;
        }
        // Grey values are not scaled: the low greyBits bits become the grey level. With two bytes
        // the second byte is alpha; with one byte, alpha comes from the bits above the grey bits.
        // Example: depth 16 with 8 alpha bits gives grey p[0] and alpha p[1].
        case Kind::Grey: {
            const auto g = uint8_t(p[0] & ((1u << greyBits) - 1));
            uint8_t alpha = 255;
            if (bytes == 2)
                alpha = uint8_t(alphaBits > 0 ? p[1] & alphaMask : p[1]);
            else if (alphaBits > 0)
                alpha = uint8_t((p[0] >> greyBits) & alphaMask);
            out = {g, g, g, alpha};
            return true;
        }
        }
        return false;
    }
};

// Bytes per colour-map index, rounded up: 8 bits give 1 and 16 bits give 2. A result of 0 rejects
// the depth.
unsigned indexBytes(unsigned depth)
{
    return depth == 0 || depth > 32 ? 0 : (depth + 7) / 8;
}

// The stored pixel format of the header, or false when it is not supported.
bool formatOf(const TgaHeader& h, const std::vector<uint32_t>& map, PixelFormat& f)
{
    f.alphaBits = h.descriptor & kDescriptorAlphaBits;
    f.map = &map;
    f.greyBits = 0;
    // The low three type bits pick the kind: 1 and 9 are mapped, 2 and 10 true colour, 3 and 11
    // grey. Bit 8 marks run-length data and is handled by the caller.
    switch (h.imageType & 7) {
    case 1:
        f.kind = PixelFormat::Kind::Mapped;
        f.bytes = indexBytes(h.pixelDepth);
        // A map entry needs at least 24 colour bits besides alpha, so 16-bit maps are rejected.
        return !map.empty() && f.bytes > 0 && int(h.colourMapEntryBits) - int(f.alphaBits) >= 24;
    case 2:
        f.kind = PixelFormat::Kind::TrueColour;
        f.bytes = h.pixelDepth <= 24 ? 3 : 4;
        // The same rule applies to true colour: depth 32 with 8 alpha bits passes with 24, while
        // depth 16 fails.
        return h.pixelDepth <= 32 && int(h.pixelDepth) - int(f.alphaBits) >= 24;
    default: {
        f.kind = PixelFormat::Kind::Grey;
        f.bytes = h.pixelDepth <= 8 ? 1 : 2;
        const int n = int(h.pixelDepth) - int(f.alphaBits);
        f.greyBits = unsigned(n < 0 ? 0 : n);
        // Grey needs 1 to 8 value bits: depth 8 with 0 alpha bits gives 8 grey bits.
        return h.pixelDepth > 0 && h.pixelDepth <= 16 && n >= 1 && n <= 8;
    }
    }
}

class ByteCursor {
public:
    explicit ByteCursor(const std::vector<uint8_t>& data) : data_(data) {}
    const uint8_t* take(size_t count)
    {
        // at_ never exceeds the size, so the subtraction cannot wrap. A short read returns null
        // and leaves the position unchanged.
        if (count > data_.size() - at_)
            return nullptr;
        const uint8_t* p = data_.data() + at_;
        at_ += count;
        return p;
    }

private:
    const std::vector<uint8_t>& data_;
    size_t at_ = 0;
};

// Decodes one stored row into `row` (in stored order); packets must end inside it.
bool decodeRow(ByteCursor& in, const PixelFormat& f, bool runLength, std::vector<QimRgba8>& row)
{
    // Raw data is read in one pass over the whole row. A run-length packet header holds the count
    // minus one in its low 7 bits and the repeat flag in the top bit: 0x83 repeats one pixel 4
    // times, and 0x02 is followed by 3 stored pixels. A packet that crosses the end of the row
    // fails.
    size_t x = 0;
    while (x < row.size()) {
        size_t count = row.size();
        bool repeat = false;
        if (runLength) {
            const uint8_t* h = in.take(1);
            if (!h)
                return false;
            count = (h[0] & 127u) + 1;
            repeat = h[0] >= 128;
            if (count > row.size() - x)
                return false;
        }
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = i == 0 || !repeat ? in.take(f.bytes) : nullptr;
            if (i == 0 || !repeat) {
                if (!p || !f.convert(p, row[x + i]))
                    return false;
            } else {
                // A repeat copies the packet's first pixel, which is already converted.
                row[x + i] = row[x];
            }
        }
        x += count;
    }
    return true;
}

} // namespace

bool decodeTgaPixels(const TgaHeader& h, const std::vector<uint32_t>& map, const std::vector<uint8_t>& data,
                     QimRgbaImage& image)
{
    PixelFormat format{};
    // Size limits are checked before the image is allocated.
    if (!formatOf(h, map, format) || !qimSizeWithinLimits(h.width, h.height))
        return false;
    QimRgbaImage decoded(h.width, h.height);
    if (!decoded.allocated())
        return false;
    const bool runLength = (h.imageType & 8) != 0;
    const bool topDown = (h.descriptor & kDescriptorTopDown) != 0;
    const bool rightToLeft = (h.descriptor & kDescriptorRightToLeft) != 0;
    ByteCursor in(data);
    std::vector<QimRgba8> row(h.width);
    // Stored rows run bottom-up unless the top-down bit is set: with height 3, stored row 0 goes
    // to row 2. The right-to-left bit mirrors each row.
    for (int stored = 0; stored < h.height; ++stored) {
        if (!decodeRow(in, format, runLength, row))
            return false;
        QimRgba8* out = decoded.writableRow(topDown ? stored : h.height - 1 - stored);
        for (int x = 0; x < h.width; ++x)
            out[x] = row[size_t(rightToLeft ? h.width - 1 - x : x)];
    }
    // Bytes left after the last row are ignored.
    image = decoded;
    return true;
}

} // namespace plastiq::image::detail
