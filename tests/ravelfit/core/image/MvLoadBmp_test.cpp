/*
 * Builds BMP files byte by byte and checks mvLoadBmp and mvLoadBmpGrey on them. Three bit depths
 * are read into RGBA, starting from the bottom row. Grey loading keeps only the red channel.
 * Malformed headers or cut-short data throw an MvException whose text is the message followed by "
 * : " and the path, while top-down and zero heights end in the image-resize check. Every failing
 * load must leave the caller's image untouched.
 */
#include "ravelfit/core/image/MvLoadBmp.h"

#include "../CheckIds.h"
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A BMP file built byte by byte; the fields default to a valid bottom-up file and each test
// breaks the one it is about.
struct BmpLayout {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitsPerPixel = 24;
    uint32_t infoSize = 40;
    uint16_t planes = 1;
    uint32_t compression = 0;
    uint32_t paletteEntries = 0; // 4 bytes each, between the headers and the pixels
    // A negative value means the offset is computed from the headers and the palette; any value
    // from zero up is written as given.
    int64_t offsetOverride = -1;
    std::string signature = "BM";
    // The default SIZE_MAX is never smaller than the built size, so no bytes are cut.
    std::size_t cutAt = SIZE_MAX; // keep only this many bytes
    // Pixel bytes row by row as stored (bottom row first), padding excluded.
    std::vector<std::vector<unsigned char>> rows;
};

// Values are written little-endian, low byte first, as the BMP format stores them.
void put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<unsigned char> buildBmp(const BmpLayout& s)
{
    std::vector<unsigned char> out(s.signature.begin(), s.signature.end());
    // 54 is the 14-byte file header plus the 40-byte info header. With 256 palette entries the
    // pixels start at 54 + 1024 = 1078.
    const uint32_t offset = s.offsetOverride >= 0 ? uint32_t(s.offsetOverride) : 54 + 4 * s.paletteEntries;
    put32(out, 0); // file size: not used
    // The two reserved 16-bit fields of the file header, written as zero.
    put32(out, 0);
    put32(out, offset);
    put32(out, s.infoSize);
    put32(out, uint32_t(s.width));
    put32(out, uint32_t(s.height));
    put16(out, s.planes);
    put16(out, s.bitsPerPixel);
    put32(out, s.compression);
    // These five zero words are the remaining fields of the 40-byte info header: 20 bytes have
    // been written so far, and 5 * 4 more make 40.
    for (int i = 0; i < 5; ++i)
        put32(out, 0);
    for (uint32_t i = 0; i < s.paletteEntries; ++i)
        put32(out, 0x00FFFFFF); // every index white: the reader must not apply it
    for (const auto& row : s.rows) {
        out.insert(out.end(), row.begin(), row.end());
        // Each row is padded to a multiple of four bytes. A 6-byte row gets 2 bytes and a 3-byte
        // row gets 1. The filler is 0xEE, so padding read as pixels would show in the result.
        out.resize(out.size() + (4 - row.size() % 4) % 4, 0xEE);
    }
    if (s.cutAt < out.size())
        out.resize(s.cutAt);
    return out;
}

// Returns the name so that a call can write the file and produce the path in one expression.
std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(std::filesystem::u8path(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(file.good()) << name;
    return name;
}

BmpLayout rgb24()
{
    BmpLayout s;
    // The first stored row is the bottom row, so the top-left pixel comes from bytes 7, 8, 9 and
    // must load as {9, 8, 7, 255}.
    s.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}; // B, G, R per pixel
    return s;
}

TEST(MvLoadBmp, ReadsEachDepthBottomUp)
{
    BmpLayout rgba32;
    rgba32.bitsPerPixel = 32;
    // At 32 bits the fourth byte is alpha: the stored pixel 9, 10, 11, 12 must load as {11, 10, 9,
    // 12}.
    rgba32.rows = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    BmpLayout grey8;
    grey8.bitsPerPixel = 8;
    grey8.width = 3;
    // The palette maps every index to white, and the reader must step over it: pixel 200 must load
    // as grey 200, not as white.
    grey8.paletteEntries = 256;
    grey8.rows = {{0, 1, 2}, {200, 201, 202}};

    const struct {
        const char* what;
        BmpLayout layout;
        ImageB expected;
    } cases[] = {
        {"32 bits keep their alpha", rgba32,
         makeImage<PixelB>(2, 2,
                           {PixelB{11, 10, 9, 12}, PixelB{15, 14, 13, 16}, PixelB{3, 2, 1, 4}, PixelB{7, 6, 5, 8}})},
        {"24 bits with row padding", rgb24(),
         makeImage<PixelB>(
             2, 2, {PixelB{9, 8, 7, 255}, PixelB{12, 11, 10, 255}, PixelB{3, 2, 1, 255}, PixelB{6, 5, 4, 255}})},
        {"8 bits take the index as grey past a colour table", grey8,
         makeImage<PixelB>(3, 2,
                           {PixelB{200, 200, 200, 255}, PixelB{201, 201, 201, 255}, PixelB{202, 202, 202, 255},
                            PixelB{0, 0, 0, 255}, PixelB{1, 1, 1, 255}, PixelB{2, 2, 2, 255}})},
    };
    for (const auto& c : cases) {
        // Every case rewrites the same file, so each load sees only its own layout.
        const std::string path = writeFile("depth.bmp", buildBmp(c.layout));
        ImageB img;
        ASSERT_TRUE(mvLoadBmp(path, img)) << c.what;
        EXPECT_TRUE(imagesEqual(c.expected, img)) << c.what;
    }
}

TEST(MvLoadBmp, GreyKeepsRedAndPathsAreUtf8)
{
    const std::string path = writeFile("\xd0\xa2\xd0\xb5\xd1\x81\xd1\x82.bmp", buildBmp(rgb24()));
    QimImgT<unsigned char> grey;
    ASSERT_TRUE(mvLoadBmpGrey(path, grey));
    // Grey takes the red byte of each pixel. The top row holds 9 and 12, the red bytes of the
    // second stored row.
    EXPECT_TRUE(imagesEqual(makeImage<unsigned char>(2, 2, {9, 12, 3, 6}), grey));

    // A missing file makes both loaders return false rather than throw, and the image keeps its
    // old size and pixel.
    ImageB untouched(1, 1, PixelB{1, 2, 3, 4});
    EXPECT_FALSE(mvLoadBmp("missing.bmp", untouched));
    EXPECT_FALSE(mvLoadBmpGrey("missing.bmp", grey));
    EXPECT_TRUE(imagesEqual(ImageB(1, 1, PixelB{1, 2, 3, 4}), untouched));
}

TEST(MvLoadBmp, RefusesMalformedFilesAndKeepsTheImage)
{
    const auto with = [](auto change) {
        BmpLayout s = rgb24();
        change(s);
        return s;
    };
    const struct {
        const char* what;
        BmpLayout layout;
        const char* message;
    } cases[] = {
        {"wrong signature", with([](BmpLayout& s) { s.signature = "BA"; }), "File is not a BMP file"},
        {"one byte", with([](BmpLayout& s) { s.cutAt = 1; }), "File is not a BMP file"},
        {"16 bits", with([](BmpLayout& s) { s.bitsPerPixel = 16; }), "Unsupported DIB type"},
        {"core header", with([](BmpLayout& s) { s.infoSize = 12; }), "Unsupported DIB type"},
        {"two planes", with([](BmpLayout& s) { s.planes = 2; }), "Unsupported DIB type"},
        {"compressed", with([](BmpLayout& s) { s.compression = 1; }), "Unsupported DIB type"},
        {"headers cut short", with([](BmpLayout& s) { s.cutAt = 30; }), "BMP file is truncated"},
        {"last row cut short", with([](BmpLayout& s) { s.cutAt = 54 + 8 + 5; }), "BMP file is truncated"},
        {"offset inside the headers", with([](BmpLayout& s) { s.offsetOverride = 40; }),
         "BMP pixel data offset lies inside the headers"},
        {"offset past the end", with([](BmpLayout& s) { s.offsetOverride = 1000; }), "BMP file is truncated"},
        {"sides whose product cannot be held", with([](BmpLayout& s) { s.width = s.height = 0x7FFFFFFF; }),
         "BMP file is truncated"},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile("bad.bmp", buildBmp(c.layout));
        ImageB img(1, 1, PixelB{1, 2, 3, 4});
        try {
            mvLoadBmp(path, img);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const MvException& e) {
            // The text must be exactly the message, " : ", then the path as it was given.
            EXPECT_EQ(e.text(), std::string(c.message) + " : " + path) << c.what;
        }
        EXPECT_TRUE(imagesEqual(ImageB(1, 1, PixelB{1, 2, 3, 4}), img)) << c.what;
    }
}

// Negative and zero heights don't throw the MvException of the malformed cases. They are expected
// to stop at mvid::qimImgResize, and the image must still be unchanged.
TEST(MvLoadBmp, RefusesTopDownAndEmptySides)
{
    for (int32_t height : {-2, 0}) {
        BmpLayout s = rgb24();
        s.height = height;
        const std::string path = writeFile("sides.bmp", buildBmp(s));
        ImageB img(1, 1, PixelB{1, 2, 3, 4});
        expectAssertion([&] { mvLoadBmp(path, img); }, mvid::qimImgResize);
        EXPECT_TRUE(imagesEqual(ImageB(1, 1, PixelB{1, 2, 3, 4}), img)) << height;
    }
}

} // namespace
