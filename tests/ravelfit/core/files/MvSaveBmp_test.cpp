/*
 * Checks the BMP writer byte by byte on a 3 by 2 RGBA image, and that it returns false when the
 * folder does not exist.
 */
#include "ravelfit/core/files/MvSaveBmp.h"

#include "ravelfit/core/files/MvFileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Reads a little-endian 32-bit value by folding in bytes from at + 3 down to at.
std::uint32_t u32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(bytes[at + i]);
    return v;
}

} // namespace

TEST(MvSaveBmp, WritesPaddedBottomUpRows)
{
    QimImgT<QimRgbaT<unsigned char>> image(3, 2, QimRgbaT<unsigned char>(0, 0, 0, 0));
    image.at(0, 0) = QimRgbaT<unsigned char>(1, 2, 3, 4);
    image.at(2, 1) = QimRgbaT<unsigned char>(5, 6, 7, 8);
    ASSERT_TRUE(mvSaveBmp("small.bmp", image));

    const std::string bytes = mvLoadTextFile("small.bmp");
    // A 3-pixel row is 9 bytes of 24-bit colour padded to 12, so 54 header bytes + 2 rows × 12 =
    // 78.
    ASSERT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32At(bytes, 2), 78u);
    EXPECT_EQ(u32At(bytes, 10), 54u);
    // Offset 2 holds the file size, 10 the pixel data start, 18 and 22 width and height, and 34
    // the pixel data size 2 × 12 = 24.
    EXPECT_EQ(u32At(bytes, 18), 3u);
    EXPECT_EQ(u32At(bytes, 22), 2u);
    EXPECT_EQ(u32At(bytes, 34), 24u);
    // The last image row comes first: pixel (2, 1) in blue-green-red, then 3 padding bytes.
    EXPECT_EQ(bytes.substr(54 + 6, 6), std::string("\x07\x06\x05\0\0\0", 6));
    // The top image row is stored second, at 54 + 12 = 66; pixel (0, 0) comes out as 3, 2, 1 with
    // its alpha dropped.
    EXPECT_EQ(bytes.substr(66, 3), "\x03\x02\x01");
    EXPECT_FALSE(mvSaveBmp("no such folder/x.bmp", image));
}
