/*
 * Checks that mvSaveJpegFile writes exactly the bytes that mvSaveJpegMem produces from an RGBA
 * image with equal colour channels. The same bytes are expected whether the input is a grey byte
 * image, a float grey image or a float RGBA image with zero alpha. It also checks that
 * mvIsJpegFile decides by a tag six bytes into the file.
 */
#include "ravelfit/core/image/MvJpegFile.h"

#include "ImageTestUtil.h"
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> readAll(const std::string& path)
{
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    // The stream iterators copy raw bytes, including whitespace. A file that could not be opened
    // gives an empty vector, so that case fails the comparisons that follow.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    file << bytes;
}

TEST(MvSaveJpegFile, WritesTheEncodedBytesAndGreyAsEqualChannels)
{
    // The largest value is 8 * 20 + 6 = 166, so c * 20 + r always fits in a byte.
    const QimImgT<unsigned char> grey =
        makeImage<unsigned char>(9, 7, [](unsigned c, unsigned r) { return static_cast<unsigned char>(c * 20 + r); });
    const ImageB rgba = makeImage<PixelB>(9, 7, [&](unsigned c, unsigned r) {
        const unsigned char v = grey.at(c, r);
        return PixelB{v, v, v, 255};
    });
    std::vector<unsigned char> expected;
    // These memory-encoded bytes are the reference for every file written below.
    ASSERT_TRUE(mvSaveJpegMem(rgba, expected, 90));

    // The name is given as non-ASCII UTF-8 bytes, and readAll opens it through u8path, so the
    // writer must treat the path as UTF-8 too.
    const std::string path = "\xd0\xbb\xd0\xb8\xd1\x86\xd0\xbe.jpg";
    ASSERT_TRUE(mvSaveJpegFile(rgba, path, 90));
    EXPECT_EQ(readAll(path), expected);
    EXPECT_TRUE(mvIsJpegFile(path));

    ASSERT_TRUE(mvSaveJpegFile(grey, "grey.jpg", 90));
    EXPECT_EQ(readAll("grey.jpg"), expected);

    // Float pixels are rounded to the same bytes.
    const QimImgT<float> greyF =
        makeImage<float>(9, 7, [&](unsigned c, unsigned r) { return float(grey.at(c, r)) + 0.3f; });
    ASSERT_TRUE(mvSaveJpegFile(greyF, "greyF.jpg", 90));
    EXPECT_EQ(readAll("greyF.jpg"), expected);
    const ImageF rgbaF = makeImage<PixelF>(9, 7, [&](unsigned c, unsigned r) {
        const float v = float(grey.at(c, r)) - 0.4f;
        return PixelF{v, v, v, 0.0f};
    });
    ASSERT_TRUE(mvSaveJpegFile(rgbaF, "rgbaF.jpg", 90));
    EXPECT_EQ(readAll("rgbaF.jpg"), expected) << "alpha takes no part";

    // A folder that does not exist means the file can't be opened, which is reported as false; an
    // empty image is also refused.
    EXPECT_FALSE(mvSaveJpegFile(rgba, "no such folder/out.jpg", 90));
    EXPECT_FALSE(mvSaveJpegFile(ImageB(), "empty.jpg", 90));
}

TEST(MvIsJpegFile, LooksForJfifOrExifAtSix)
{
    // The tag must be at bytes 6 to 9. "JFIF" and "Exif" pass, another tag fails, and a file that
    // ends before the full tag fails.
    const struct {
        const char* name;
        std::string bytes;
        bool jpeg;
    } cases[] = {{"jfif.bin", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), true},
                 {"exif.bin",
                  std::string("\xFF\xD8\xFF\xE1\x00\x10"
                              "Exif",
                              10),
                  true},
                 {"other.bin", std::string("\xFF\xD8\xFF\xE1\x00\x10XMP ", 10), false},
                 {"short.bin", std::string("\xFF\xD8\xFF\xE0\x00\x10JFI", 9), false}};
    for (const auto& c : cases) {
        writeAll(c.name, c.bytes);
        EXPECT_EQ(mvIsJpegFile(c.name), c.jpeg) << c.name;
    }
    EXPECT_FALSE(mvIsJpegFile("missing.jpg"));
}

} // namespace
