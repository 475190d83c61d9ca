/*
 * Tests the image library's allocation and its DIB conversion in both directions. Helpers build
 * packed DIBs byte by byte in little-endian order (a 40-byte header, an optional palette and
 * zeroed pixel rows padded to 4 bytes) and an RGBA image whose header and pixels the library
 * allocates. The tests check row padding, refusal of oversized and malformed input through a
 * negative iplErrorStatus, reading palette, top-down and bit-field DIBs into RGBA order, and
 * writing an image back as a bottom-up BGR DIB.
 */
#include "platform/ipl/ipl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Little-endian, as the DIB format stores its fields.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A packed DIB with a 40-byte header, `entries` palette entries and zeroed pixels.
struct DibShape {
    // Fields at their BITMAPINFOHEADER offsets: entries sets the palette bytes that follow the
    // header, coloursUsed the header's colour count.
    int32_t width = 2;
    int32_t height = 2;
    uint32_t bits = 24;
    uint32_t entries = 0;
    uint32_t coloursUsed = 0;
    uint32_t compression = 0;
    uint32_t planes = 1;
};

size_t rowBytes(const DibShape& s)
{
    // Rows round up to 32 bits: 3 pixels of 4 bits give 4 bytes, 2 of 24 bits give 8.
    return (size_t(s.width) * s.bits + 31) / 32 * 4;
}

std::vector<uint8_t> makeDib(const DibShape& s)
{
    // A negative height marks a top-down DIB; widening to 64 bits keeps the negation from
    // overflowing.
    const size_t rows = size_t(s.height < 0 ? -int64_t(s.height) : s.height);
    // Header, then 4 bytes per palette entry (all black), then the pixel rows.
    std::vector<uint8_t> dib(40 + 4 * s.entries + rowBytes(s) * rows, 0);
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<uint32_t>(s.width));
    put32(dib, 8, static_cast<uint32_t>(s.height));
    put16(dib, 12, s.planes);
    put16(dib, 14, s.bits);
    put32(dib, 16, s.compression);
    put32(dib, 32, s.coloursUsed);
    return dib;
}

// An RGBA image header with pixels, as the image layer allocates it.
struct RgbaImage {
    IplImage header{};
    RgbaImage(int width, int height)
    {
        header.nSize = sizeof(IplImage);
        header.nChannels = 4;
        header.alphaChannel = 4;
        header.depth = kIplDepth8u;
        header.width = width;
        header.height = height;
        // With 1 and 7 as the last arguments, the first test reads 7 back from a pixel's fourth
        // byte.
        iplAllocateImage(&header, 1, 7);
    }
    ~RgbaImage() { iplReleasePixels(&header); }
    const uint8_t* at(int x, int y) const
    {
        // widthStep is the padded row stride in bytes; pixels are 4 bytes each.
        return reinterpret_cast<uint8_t*>(header.imageData) + y * header.widthStep + 4 * x;
    }
};

TEST(IplAllocate, RowsArePaddedToEightBytes)
{
    RgbaImage image(3, 2);
    ASSERT_EQ(iplErrorStatus(), 0);
    // 3 pixels of 4 bytes take 12 bytes, padded to 16; two rows give 32.
    EXPECT_EQ(image.header.widthStep, 16);
    EXPECT_EQ(image.header.imageSize, 32);
    EXPECT_EQ(image.at(2, 1)[3], 7);
}

TEST(IplAllocate, RefusesSizesBeyondTheHeaderFields)
{
    IplImage header{};
    header.nChannels = 4;
    header.depth = kIplDepth8u;
    // INT_MAX square at 4 bytes per pixel cannot fit the header's size fields.
    header.width = INT_MAX;
    header.height = INT_MAX;
    iplAllocateImage(&header, 0, 0);
    EXPECT_LT(iplErrorStatus(), 0);
    EXPECT_EQ(header.imageData, nullptr);
}

TEST(IplConvertFromDib, ReadsBottomUpAndTopDownRowsWithPalettes)
{
    // 4-bit palette DIB, 3 x 2, bottom row stored first.
    DibShape shape{3, 2, 4, 16, 0, 0, 1};
    std::vector<uint8_t> dib = makeDib(shape);
    const uint8_t red[4] = {0, 0, 200, 0};
    // Palette entry 5 is stored blue, green, red, reserved, so it is pure red.
    std::memcpy(&dib[40 + 4 * 5], red, 4);
    const size_t pixels = 40 + 64;
    // Four-bit pixels: the high nibble is the first pixel, so 0x05 is index 0 then index 5.
    dib[pixels] = 0x05;     // bottom row: index 0, 5
    dib[pixels + 4] = 0x50; // top row: index 5, 0
    RgbaImage image(3, 2);
    iplConvertFromDIB(dib.data(), dib.size(), &image.header);
    ASSERT_EQ(iplErrorStatus(), 0);
    // Bottom-up, the second stored row (5, 0) becomes image row 0; channel 0 of the RGBA image is
    // red.
    EXPECT_EQ(image.at(0, 0)[0], 200);
    EXPECT_EQ(image.at(1, 0)[0], 0);
    EXPECT_EQ(image.at(1, 1)[0], 200);
    EXPECT_EQ(image.at(0, 1)[3], 0) << "palette pixels carry alpha 0";

    // Height -2 makes the first stored row the top one, so (0, 5) becomes row 0.
    put32(dib, 8, static_cast<uint32_t>(-2)); // the same bytes read top-down
    iplConvertFromDIB(dib.data(), dib.size(), &image.header);
    ASSERT_EQ(iplErrorStatus(), 0);
    EXPECT_EQ(image.at(1, 0)[0], 200);
    EXPECT_EQ(image.at(0, 1)[0], 200);
}

struct MalformedDib {
    const char* name;
    DibShape shape;
    // A trim of the whole buffer or more leaves an empty buffer.
    long trimBytes;       // bytes cut from the end of the well-formed buffer
    int32_t claimedWidth; // when not 0, the width written over the header's
};

class IplConvertFromMalformedDib : public ::testing::TestWithParam<MalformedDib> {};

TEST_P(IplConvertFromMalformedDib, FailsWithoutReadingPastTheBuffer)
{
    const MalformedDib& c = GetParam();
    std::vector<uint8_t> dib = makeDib(c.shape);
    if (c.claimedWidth != 0)
        put32(dib, 4, static_cast<uint32_t>(c.claimedWidth));
    // Copied into an exact-size heap block so a read past it would be an overrun.
    const size_t length = c.trimBytes >= long(dib.size()) ? 0 : dib.size() - size_t(c.trimBytes);
    std::vector<uint8_t> exact(dib.begin(), dib.begin() + long(length));
    RgbaImage image(2, 2);
    int width = 0;
    int height = 0;
    // The size query must refuse the same input as the conversion.
    EXPECT_FALSE(iplDibDimensions(exact.data(), exact.size(), &width, &height));
    iplConvertFromDIB(exact.data(), exact.size(), &image.header);
    EXPECT_LT(iplErrorStatus(), 0);
}

// ShortHeader leaves 56 - 28 bytes, less than a header; PaletteCutOff leaves 72 of 1072, inside
// the palette; HugeWidth claims far more row bytes than one 2-pixel row holds;
// MoreColoursThanIndices gives 17 colours to 4-bit indices.
INSTANTIATE_TEST_SUITE_P(Table, IplConvertFromMalformedDib,
                         ::testing::Values(MalformedDib{"ShortHeader", {2, 2, 24, 0, 0, 0, 1}, 28, 0},
                                           MalformedDib{"OneByteShortOfPixels", {2, 2, 24, 0, 0, 0, 1}, 1, 0},
                                           MalformedDib{"PaletteCutOff", {2, 2, 8, 256, 0, 0, 1}, 1000, 0},
                                           MalformedDib{"ZeroWidth", {0, 2, 24, 0, 0, 0, 1}, 0, 0},
                                           MalformedDib{"NegativeWidth", {2, 2, 24, 0, 0, 0, 1}, 0, -2},
                                           MalformedDib{"ZeroHeight", {2, 0, 24, 0, 0, 0, 1}, 0, 0},
                                           MalformedDib{"HugeWidth", {2, 1, 32, 0, 0, 0, 1}, 0, 0x7fffffff},
                                           MalformedDib{"Compressed", {2, 2, 8, 256, 0, 1, 1}, 0, 0},
                                           MalformedDib{"SixteenBits", {2, 2, 16, 0, 0, 0, 1}, 0, 0},
                                           MalformedDib{"MoreColoursThanIndices", {2, 2, 4, 17, 17, 0, 1}, 0, 0},
                                           MalformedDib{"TwoPlanes", {2, 2, 24, 0, 0, 0, 2}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// 32-bit bit-field DIBs of 1 x 1 pixel (blue 1, green 2, red 3, fourth byte 4): a
// 40-byte header with the masks behind it, or a 124-byte header holding them.
std::vector<uint8_t> bitFieldDib(uint32_t headerBytes, uint32_t alphaMask, uint32_t redMask = 0x00FF0000)
{
    // A 40-byte header needs 12 bytes of masks after it; the 124-byte header holds them itself;
    // the last 4 bytes are the pixel.
    std::vector<uint8_t> dib(headerBytes + (headerBytes == 40 ? 12 : 0) + 4, 0);
    put32(dib, 0, headerBytes);
    put32(dib, 4, 1);
    put32(dib, 8, 1);
    put16(dib, 12, 1);
    put16(dib, 14, 32);
    // Compression 3 selects bit-field masks, stored red, green, blue from offset 40.
    put32(dib, 16, 3);
    put32(dib, 40, redMask);
    put32(dib, 44, 0x0000FF00);
    put32(dib, 48, 0x000000FF);
    // The alpha mask only exists inside a header of at least 56 bytes.
    if (headerBytes >= 56)
        put32(dib, 52, alphaMask);
    const uint8_t pixel[4] = {1, 2, 3, 4};
    std::memcpy(&dib[dib.size() - 4], pixel, 4);
    return dib;
}

TEST(IplConvertFromDib, ReadsPlainBitFieldDibs)
{
    RgbaImage image(1, 1);
    for (uint32_t headerBytes : {40u, 124u}) {
        for (uint32_t alphaMask : {0u, 0xFF000000u}) {
            const std::vector<uint8_t> dib = bitFieldDib(headerBytes, alphaMask);
            iplConvertFromDIB(dib.data(), dib.size(), &image.header);
            ASSERT_EQ(iplErrorStatus(), 0) << headerBytes;
            // The red mask picks byte 2, so the RGBA pixel is 3, 2, 1; the fourth byte survives
            // only with the large header's alpha mask, else alpha is 0.
            const uint8_t expected[4] = {3, 2, 1, uint8_t(headerBytes > 40 && alphaMask ? 4 : 0)};
            EXPECT_EQ(std::memcmp(image.at(0, 0), expected, 4), 0) << headerBytes << " alpha mask " << alphaMask;
        }
    }
    // Red in the low byte is a channel order the reader refuses.
    const std::vector<uint8_t> swapped = bitFieldDib(124, 0, 0x000000FF);
    iplConvertFromDIB(swapped.data(), swapped.size(), &image.header);
    EXPECT_LT(iplErrorStatus(), 0) << "other channel orders are not read";
}

TEST(IplConvertFromDib, RefusesIndicesWithoutPaletteEntry)
{
    DibShape shape{2, 1, 8, 2, 2, 0, 1};
    std::vector<uint8_t> dib = makeDib(shape);
    // Pixels follow the 40-byte header and 8 palette bytes; the second pixel's index 2 has no
    // entry in a 2-entry palette.
    dib[40 + 8 + 1] = 2; // the second pixel names entry 2 of a 2-entry palette
    RgbaImage image(2, 1);
    iplConvertFromDIB(dib.data(), dib.size(), &image.header);
    EXPECT_LT(iplErrorStatus(), 0);
}

TEST(IplConvertToDib, WritesBgraBottomUpWithZeroPadding)
{
    RgbaImage image(1, 2);
    uint8_t* top = reinterpret_cast<uint8_t*>(image.header.imageData);
    const uint8_t topPixel[4] = {1, 2, 3, 4};
    std::memcpy(top, topPixel, 4);
    DibShape shape{1, 2, 24, 0, 0, 0, 1};
    // 1 x 2 at 24 bits: 4-byte rows, the bottom row at bytes 40..43 and the top row at 44..47.
    std::vector<uint8_t> dib = makeDib(shape);
    // 0xCD fill shows that the padding byte is written as zero rather than left alone.
    std::fill(dib.begin() + 40, dib.end(), 0xCD);
    iplConvertToDIB(&image.header, dib.data(), dib.size(), 1, 0);
    ASSERT_EQ(iplErrorStatus(), 0);
    const std::vector<uint8_t> lastRow(dib.begin() + 44, dib.end());
    // RGBA 1, 2, 3 becomes BGR 3, 2, 1 plus one zero padding byte, in the last stored row.
    EXPECT_EQ(lastRow, (std::vector<uint8_t>{3, 2, 1, 0})) << "top row stored last, blue first, padding zeroed";
}

} // namespace
