#include "plastiq/image/PictureDeclaredSize.h"

#include "FileFixtures.h"
#include "common/LastError.h"
#include "plastiq/image/QimGdiplusLoad.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/image/QimJpegFile.h"

#include <gtest/gtest.h>

using namespace plastiq::image::detail;

namespace {

// The largest picture the loader holds is 2 GiB of 8-byte aligned RGBA rows: 16384 wide
// rows of 64 KiB fit 32767 times.
constexpr uint32_t kWide = 16384;
constexpr uint32_t kTallestWithin = 32767;

Bytes jpegDeclaring(uint32_t width, uint32_t height, uint8_t frameMarker = 0xC0)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    appendBe16(b, 16);
    for (char c : std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14))
        b.push_back(uint8_t(c));
    b.insert(b.end(), {0xFF, 0xC4}); // a table segment ahead of the frame
    appendBe16(b, 4);
    appendBe16(b, 0);
    b.insert(b.end(), {0xFF, 0xFF, frameMarker}); // with a fill byte
    appendBe16(b, 17);
    b.push_back(8);
    appendBe16(b, height);
    appendBe16(b, width);
    b.push_back(3);
    for (uint8_t c = 1; c <= 3; ++c)
        b.insert(b.end(), {c, 0x11, 0});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

Bytes pngDeclaring(uint32_t width, uint32_t height)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendBe32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    appendBe32(b, width);
    appendBe32(b, height);
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

Bytes bmpDeclaring(uint32_t width, uint32_t height, bool topDown = false)
{
    Bytes b = {'B', 'M'};
    appendLe32(b, 58);
    appendLe32(b, 0);
    appendLe32(b, 54);
    appendLe32(b, 40);
    appendLe32(b, width);
    appendLe32(b, topDown ? uint32_t(-int32_t(height)) : height);
    appendLe16(b, 1);
    appendLe16(b, 24);
    for (int i = 0; i < 6; ++i)
        appendLe32(b, 0);
    appendLe32(b, 0);
    return b;
}

Bytes bmpCoreDeclaring(uint32_t width, uint32_t height)
{
    Bytes b = {'B', 'M'};
    appendLe32(b, 30);
    appendLe32(b, 0);
    appendLe32(b, 26);
    appendLe32(b, 12);
    appendLe16(b, width);
    appendLe16(b, height);
    appendLe16(b, 1);
    appendLe16(b, 24);
    appendLe32(b, 0);
    return b;
}

Bytes gifDeclaring(uint32_t width, uint32_t height)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    appendLe16(b, width);
    appendLe16(b, height);
    b.insert(b.end(), {0, 0, 0, ';'});
    return b;
}

Bytes tiffDeclaring(uint32_t width, uint32_t height, bool bigEndian = false)
{
    auto put16 = bigEndian ? appendBe16 : appendLe16;
    auto put32 = bigEndian ? appendBe32 : appendLe32;
    Bytes b = bigEndian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put32(b, 8);
    put16(b, 2);
    for (auto [tag, value] : {std::pair{256u, width}, std::pair{257u, height}}) {
        put16(b, tag);
        put16(b, 4); // one LONG
        put32(b, 1);
        put32(b, value);
    }
    put32(b, 0);
    return b;
}

int decoderCalls = 0;

bool countingDecoder(const std::wstring&, QimRgbaImage& image)
{
    ++decoderCalls;
    image = QimRgbaImage(1, 1);
    return true;
}

std::wstring widened(const std::string& name)
{
    return std::wstring(name.begin(), name.end());
}

struct DeclaredCase {
    const char* name;
    Bytes bytes;
    bool decoded;
};

class PictureDeclaredSizeTest : public LastErrorTest, public ::testing::WithParamInterface<DeclaredCase> {};

TEST_P(PictureDeclaredSizeTest, PicturesBeyondTheLimitNeverReachTheDecoder)
{
    const DeclaredCase& c = GetParam();
    const std::string file = std::string(c.name) + ".bin";
    ASSERT_TRUE(writeFile(file, c.bytes));
    decoderCalls = 0;
    QimRgbaImage image;
    EXPECT_EQ(loadWithGdiplus(widened(file), image, countingDecoder), c.decoded);
    EXPECT_EQ(decoderCalls, c.decoded ? 1 : 0);
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << detail;
}

INSTANTIATE_TEST_SUITE_P(
    EachFormat, PictureDeclaredSizeTest,
    ::testing::Values(DeclaredCase{"jpeg_within", jpegDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"jpeg_beyond", jpegDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"jpeg_progressive_beyond", jpegDeclaring(65287, 32520, 0xC2), false},
                      DeclaredCase{"jpeg_height_by_dnl", jpegDeclaring(65535, 0), true},
                      DeclaredCase{"png_within", pngDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"png_beyond", pngDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"png_huge_beyond", pngDeclaring(0x7FFFFFFF, 1), false},
                      DeclaredCase{"bmp_within", bmpDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"bmp_beyond", bmpDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"bmp_top_down_beyond", bmpDeclaring(kWide, kTallestWithin + 1, true), false},
                      DeclaredCase{"bmp_core_within", bmpCoreDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"bmp_core_beyond", bmpCoreDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"gif_within", gifDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"gif_beyond", gifDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"tiff_within", tiffDeclaring(kWide, kTallestWithin), true},
                      DeclaredCase{"tiff_beyond", tiffDeclaring(kWide, kTallestWithin + 1), false},
                      DeclaredCase{"tiff_big_endian_beyond", tiffDeclaring(kWide, kTallestWithin + 1, true), false},
                      DeclaredCase{"jpeg_truncated_header", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0}, true},
                      DeclaredCase{"tiff_directory_outside", Bytes{'I', 'I', 42, 0, 0xFF, 0, 0, 0}, true},
                      DeclaredCase{"unknown_format", Bytes{'n', 'o', 't', ' ', 'a', 'n', 'y', ' ', 'p', 'i', 'c'},
                                   true}),
    [](const ::testing::TestParamInfo<DeclaredCase>& info) { return std::string(info.param.name); });

class DeclaredPictureSizeTest : public LastErrorTest {};

TEST_F(DeclaredPictureSizeTest, IsReadFromEachHeader)
{
    const std::pair<const char*, Bytes> files[] = {
        {"size.jpg", jpegDeclaring(321, 123)},      {"size.png", pngDeclaring(321, 123)},
        {"size.bmp", bmpDeclaring(321, 123, true)}, {"size_core.bmp", bmpCoreDeclaring(321, 123)},
        {"size.gif", gifDeclaring(321, 123)},       {"size.tif", tiffDeclaring(321, 123, true)}};
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(writeFile(name, bytes));
        const auto size = readDeclaredPictureSize(widened(name));
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_EQ(size->width, 321u) << name;
        EXPECT_EQ(size->height, 123u) << name;
    }
}

// The two public readers refuse the damaged photograph at once, without a last error.
TEST_F(DeclaredPictureSizeTest, PhotographDeclaringAHugeFrameIsRefusedByBothReaders)
{
    ASSERT_TRUE(writeFile("huge_frame.jpg", jpegDeclaring(65287, 32520)));
    QimRgbaImage image(2, 2);
    EXPECT_FALSE(qimLoadJpeg("huge_frame.jpg", image));
    EXPECT_FALSE(qimLoadImageAny(L"huge_frame.jpg", image));
    EXPECT_EQ(image.width(), 2);
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << detail;
}

} // namespace
