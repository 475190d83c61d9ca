/*
 * Checks that loadWithGdiplus refuses a picture before any decoder runs when its header declares
 * more pixels than can be held, or gives no size. Minimal JPEG, PNG, BMP, GIF and TIFF headers are
 * built byte by byte. Each parameterised case writes one to disk and loads it with a decoder that
 * only counts its calls. The call count and the last error are then compared with what the case
 * expects. Further tests read sizes back directly, cut every header short at each length, and
 * follow one damaged photograph through the public readers.
 */
#include "plastiq/image/PictureDeclaredSize.h"

#include "FileFixtures.h"
#include "common/LastError.h"
#include "plastiq/image/QimGdiplusLoad.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/image/QimJpegFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace plastiq::image::detail;

namespace {

// The largest picture the loader holds is 2 GiB of 8-byte aligned RGBA rows: 16384 wide
// rows of 64 KiB fit 32767 times.
constexpr uint32_t kWide = 16384;
// One row more, as in the _beyond cases, is the smallest height at this width that the check must
// refuse.
constexpr uint32_t kTallestWithin = 32767;

// `beforeFrame` stands between a table segment and the frame marker: by default one fill byte.
Bytes jpegDeclaring(uint32_t width, uint32_t height, uint8_t frameMarker = 0xC0, const Bytes& beforeFrame = {0xFF})
{
    // Start of image, then an application segment whose length 16 counts its own two length bytes
    // and the 14 bytes after them.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    appendBe16(b, 16);
    for (char c : std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14))
        b.push_back(uint8_t(c));
    b.insert(b.end(), {0xFF, 0xC4}); // a table segment ahead of the frame
    appendBe16(b, 4);
    appendBe16(b, 0);
    b.insert(b.end(), beforeFrame.begin(), beforeFrame.end());
    b.insert(b.end(), {0xFF, frameMarker});
    // Frame length 17 is 2 length bytes, precision, 2 height, 2 width, the component count and 3
    // components of 3 bytes; the frame gives height before width.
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
    // Signature, then an IHDR chunk of length 13 whose first eight bytes are width and height,
    // big-endian, so the size is complete at byte 24 (8 signature + 4 length + 4 type + 8).
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendBe32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    appendBe32(b, width);
    appendBe32(b, height);
    // Bit depth 8 and colour type 6, three method bytes, then four zero bytes in the chunk's
    // checksum place.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

Bytes bmpDeclaring(uint32_t width, uint32_t height, bool topDown = false)
{
    // A 14-byte file header (file size 58, pixels at 54) and a 40-byte info header; the four bytes
    // after it are all the pixel data, 58 - 54.
    Bytes b = {'B', 'M'};
    appendLe32(b, 58);
    appendLe32(b, 0);
    appendLe32(b, 54);
    appendLe32(b, 40);
    appendLe32(b, width);
    // A top-down bitmap stores the negated height, so 32768 is written as its two's complement
    // 0xFFFF8000.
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
    // A 12-byte core header with 16-bit sides; pixels start at 14 + 12 = 26 and the file is 30
    // bytes long.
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

// A screen of the given size, an extension and an image: `image` gives its left, top, width
// and height, by default the whole screen.
Bytes gifDeclaring(uint32_t width, uint32_t height, std::array<uint32_t, 4> image = {})
{
    // An all-zero array stands for the default, so a case cannot ask for a zero-sized image at the
    // origin.
    if (image == std::array<uint32_t, 4>{})
        image = {0, 0, width, height};
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    appendLe16(b, width);
    appendLe16(b, height);
    b.insert(b.end(), {0x80, 0, 0}); // a global colour table of two entries
    b.insert(b.end(), 6, 0);
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0}); // graphic control extension
    // Image descriptor: separator, then left, top, width and height as 16-bit values; its height
    // ends at byte 36 (6 + 4 + 3 + 6 + 8 + 1 + 8).
    b.push_back(0x2C);
    for (uint32_t v : image)
        appendLe16(b, v);
    b.insert(b.end(), {0, 2, 0, ';'});
    return b;
}

// A first directory of LONG side entries in the given order, duplicates allowed.
Bytes tiffWithSides(std::initializer_list<std::pair<uint32_t, uint32_t>> tagsAndValues, bool bigEndian = false)
{
    // Both helpers have one function type, so the byte order is chosen once and the rest of the
    // builder does not depend on it.
    auto put16 = bigEndian ? appendBe16 : appendLe16;
    auto put32 = bigEndian ? appendBe32 : appendLe32;
    Bytes b = bigEndian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put32(b, 8);
    // Entries start at offset 10 and take 12 bytes each (tag, type, count 1, value inline); a zero
    // next-directory offset follows at 10 + 12n.
    put16(b, uint32_t(tagsAndValues.size()));
    for (auto [tag, value] : tagsAndValues) {
        put16(b, tag);
        put16(b, 4); // one LONG
        put32(b, 1);
        put32(b, value);
    }
    put32(b, 0);
    return b;
}

Bytes tiffDeclaring(uint32_t width, uint32_t height, bool bigEndian = false)
{
    // Tags 256 and 257 are the TIFF image width and length.
    return tiffWithSides({{256, width}, {257, height}}, bigEndian);
}

int decoderCalls = 0;

// Counts the call and reports a 1 x 1 image, so a test learns only whether the check let the file
// through.
bool countingDecoder(const std::wstring&, QimRgbaImage& image)
{
    ++decoderCalls;
    image = QimRgbaImage(1, 1);
    return true;
}

// Widens byte by byte, which is right only for ASCII names, the only kind these tests use.
std::wstring widened(const std::string& name)
{
    return std::wstring(name.begin(), name.end());
}

struct DeclaredCase {
    const char* name;
    Bytes bytes;
    // Whether loading should reach the decoder and succeed; when false, the decoder must not run
    // at all.
    bool decoded;
    // A refusal's last error holds this.
    const char* reason = nullptr;
};

// Fragments of the two refusal messages; a case whose reason is null expects kNoSize.
const char* const kTooLarge = "pixels, more than can be held";
const char* const kNoSize = "header does not give its size";

class PictureDeclaredSizeTest : public LastErrorTest, public ::testing::WithParamInterface<DeclaredCase> {};

TEST_P(PictureDeclaredSizeTest, PicturesBeyondTheLimitOrWithoutASizeNeverReachTheDecoder)
{
    const DeclaredCase& c = GetParam();
    const std::string file = std::string(c.name) + ".bin";
    ASSERT_TRUE(writeFile(file, c.bytes));
    // The counter is shared by every case, so it is reset before each load.
    decoderCalls = 0;
    QimRgbaImage image;
    EXPECT_EQ(loadWithGdiplus(widened(file), image, countingDecoder), c.decoded);
    // A decoded case calls the decoder exactly once, a refused case never.
    EXPECT_EQ(decoderCalls, c.decoded ? 1 : 0);
    std::string detail;
    const LastErrorCode code = lastErrorGet(detail);
    // A success must leave the store empty; a refusal must set it with its reason.
    if (c.decoded) {
        EXPECT_EQ(code, LE_NONE) << detail;
    } else {
        EXPECT_NE(code, LE_NONE);
        EXPECT_NE(detail.find(c.reason ? c.reason : kNoSize), std::string::npos) << detail;
    }
}

// Each format is tried just within and just beyond the limit at 16384 wide. Refusals that expect
// kNoSize include a JPEG height or width of 0, a GIF with no image descriptor or with an extension
// running past the end, a cut JPEG frame and a TIFF directory offset past the end. A GIF image is
// judged by its own far edges, e.g. 65000 + 16 by 60000 + 16 on a 16 x 16 screen. Bytes of no
// known format still go to the decoder.
INSTANTIATE_TEST_SUITE_P(
    EachFormat, PictureDeclaredSizeTest,
    ::testing::Values(
        DeclaredCase{"jpeg_within", jpegDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"jpeg_beyond", jpegDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"jpeg_progressive_beyond", jpegDeclaring(65287, 32520, 0xC2), false, "65287 x 32520 pixels"},
        DeclaredCase{"jpeg_lossless_beyond", jpegDeclaring(65287, 32520, 0xC3), false, kTooLarge},
        DeclaredCase{"jpeg_height_by_dnl", jpegDeclaring(65535, 0), false},
        DeclaredCase{"jpeg_width_zero", jpegDeclaring(0, 100), false},
        DeclaredCase{"png_within", pngDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"png_beyond", pngDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"png_huge_beyond", pngDeclaring(0x7FFFFFFF, 1), false, kTooLarge},
        DeclaredCase{"bmp_within", bmpDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"bmp_beyond", bmpDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"bmp_top_down_beyond", bmpDeclaring(kWide, kTallestWithin + 1, true), false, kTooLarge},
        DeclaredCase{"bmp_core_within", bmpCoreDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"bmp_core_beyond", bmpCoreDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"gif_within", gifDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"gif_beyond", gifDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"gif_image_beyond_its_screen", gifDeclaring(16, 16, {0, 0, 65535, 65535}), false, kTooLarge},
        DeclaredCase{"gif_image_placed_beyond", gifDeclaring(16, 16, {65000, 60000, 16, 16}), false, kTooLarge},
        DeclaredCase{"gif_image_within_its_screen", gifDeclaring(kWide, kTallestWithin, {5, 5, 16, 16}), true},
        DeclaredCase{"gif_without_image", Bytes{'G', 'I', 'F', '8', '7', 'a', 16, 0, 16, 0, 0, 0, 0, ';'}, false},
        DeclaredCase{"gif_extension_past_the_end",
                     Bytes{'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0, 0x21, 0xFE, 200, 'x'}, false},
        DeclaredCase{"tiff_within", tiffDeclaring(kWide, kTallestWithin), true},
        DeclaredCase{"tiff_beyond", tiffDeclaring(kWide, kTallestWithin + 1), false, kTooLarge},
        DeclaredCase{"tiff_big_endian_beyond", tiffDeclaring(kWide, kTallestWithin + 1, true), false, kTooLarge},
        DeclaredCase{"tiff_later_width_beyond", tiffWithSides({{256, 16}, {257, 16}, {256, 65535}, {257, 65535}}),
                     false, kTooLarge},
        DeclaredCase{"tiff_earlier_width_beyond", tiffWithSides({{256, 65535}, {257, 65535}, {256, 16}, {257, 16}}),
                     false, kTooLarge},
        DeclaredCase{"jpeg_truncated_header", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0}, false},
        DeclaredCase{"tiff_directory_outside", Bytes{'I', 'I', 42, 0, 0xFF, 0, 0, 0}, false},
        DeclaredCase{"unknown_format", Bytes{'n', 'o', 't', ' ', 'a', 'n', 'y', ' ', 'p', 'i', 'c'}, true}),
    [](const ::testing::TestParamInfo<DeclaredCase>& info) { return std::string(info.param.name); });

// The decoder skips whatever stands between segments up to the next 0xFF, fill bytes before a
// marker and stuffed zeros, and passes over parameterless markers: the size check finds the
// frame behind all of them, and refuses what the decoder refuses before a frame.
INSTANTIATE_TEST_SUITE_P(
    JpegBeforeTheFrame, PictureDeclaredSizeTest,
    ::testing::Values(
        DeclaredCase{"one_stray_zero", jpegDeclaring(65287, 32520, 0xC0, {0x00}), false, "65287 x 32520 pixels"},
        DeclaredCase{"stray_bytes", jpegDeclaring(65287, 32520, 0xC0, {0x12, 0x00, 0x7F, 0xD8}), false, kTooLarge},
        DeclaredCase{"stray_zero_within", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0x00}), true},
        DeclaredCase{"stuffed_zero", jpegDeclaring(65287, 32520, 0xC0, {0xFF, 0x00}), false, kTooLarge},
        DeclaredCase{"fill_bytes", jpegDeclaring(65287, 32520, 0xC0, {0xFF, 0xFF, 0xFF, 0xFF}), false, kTooLarge},
        DeclaredCase{"comment", jpegDeclaring(65287, 32520, 0xC0, {0xFF, 0xFE, 0, 5, 'a', 'b', 'c'}), false, kTooLarge},
        DeclaredCase{"stray_then_profile", jpegDeclaring(65287, 32520, 0xC0, {0x00, 0xFF, 0xE2, 0, 4, 0xFF, 0xC0}),
                     false, kTooLarge},
        DeclaredCase{"restart_marker", jpegDeclaring(65287, 32520, 0xC0, {0xFF, 0xD0}), false, kTooLarge},
        DeclaredCase{"tem_marker", jpegDeclaring(65287, 32520, 0xC0, {0xFF, 0x01}), false, kTooLarge},
        DeclaredCase{"image_end", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0xFF, 0xD9}), false},
        DeclaredCase{"scan", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0xFF, 0xDA, 0, 2}), false},
        DeclaredCase{"second_image_start", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0xFF, 0xD8}), false},
        DeclaredCase{"segment_length_below_2", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0xFF, 0xE1, 0, 1}), false},
        DeclaredCase{"segment_past_the_end", jpegDeclaring(kWide, kTallestWithin, 0xC0, {0xFF, 0xE1, 0xFF, 0xF0}),
                     false}),
    [](const ::testing::TestParamInfo<DeclaredCase>& info) { return std::string(info.param.name); });

class DeclaredPictureSizeTest : public LastErrorTest {};

TEST_F(DeclaredPictureSizeTest, IsReadFromEachHeader)
{
    // Sides 321 and 123 differ so that a swap is caught. The BMP is top-down and the TIFF
    // big-endian, so a negated height and the other byte order must both come back as given.
    const std::pair<const char*, Bytes> files[] = {
        {"size.jpg", jpegDeclaring(321, 123)},      {"size.png", pngDeclaring(321, 123)},
        {"size.bmp", bmpDeclaring(321, 123, true)}, {"size_core.bmp", bmpCoreDeclaring(321, 123)},
        {"size.gif", gifDeclaring(321, 123)},       {"size.tif", tiffDeclaring(321, 123, true)}};
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(writeFile(name, bytes));
        const DeclaredPictureSize declared = readDeclaredPictureSize(widened(name));
        EXPECT_TRUE(declared.knownFormat) << name;
        ASSERT_TRUE(declared.size.has_value()) << name;
        EXPECT_EQ(declared.size->width, 321u) << name;
        EXPECT_EQ(declared.size->height, 123u) << name;
    }
}

// Every header cut short before its size is refused; from there on the file reaches the decoder.
TEST_F(DeclaredPictureSizeTest, EveryHeaderCutBeforeItsSizeIsRefused)
{
    const Bytes jpeg = jpegDeclaring(321, 123);
    const uint8_t frame[] = {0xFF, 0xC0};
    // The size ends 9 bytes after the frame marker's 0xFF: marker 2, length 2, precision 1, height
    // 2, width 2.
    const size_t jpegSizeEnd = size_t(std::search(jpeg.begin(), jpeg.end(), frame, frame + 2) - jpeg.begin()) + 9;
    const Bytes tiff = tiffDeclaring(321, 123);
    // sizeEnd is the shortest length at which the check has the whole size: 24 for PNG, 26 for
    // both BMP headers, 36 for GIF, and the whole file for TIFF.
    const struct {
        const char* format;
        Bytes bytes;
        size_t sizeEnd;
    } cases[] = {{"jpeg", jpeg, jpegSizeEnd},         {"png", pngDeclaring(321, 123), 24},
                 {"bmp", bmpDeclaring(321, 123), 26}, {"bmp core", bmpCoreDeclaring(321, 123), 26},
                 {"gif", gifDeclaring(321, 123), 36}, {"tiff", tiff, tiff.size()}};
    for (const auto& c : cases) {
        // Every prefix from 8 bytes up is tried, ending with the uncut file.
        for (size_t length = 8; length <= c.bytes.size(); ++length) {
            SCOPED_TRACE(std::string(c.format) + " cut to " + std::to_string(length) + " bytes");
            ASSERT_TRUE(writeFile("cut.bin", Bytes(c.bytes.begin(), c.bytes.begin() + std::ptrdiff_t(length))));
            lastErrorClear();
            decoderCalls = 0;
            QimRgbaImage image;
            // Cuts ending before sizeEnd are refused with an error; longer ones reach the decoder
            // with none.
            EXPECT_EQ(loadWithGdiplus(L"cut.bin", image, countingDecoder), length >= c.sizeEnd);
            EXPECT_EQ(lastErrorIsSet(), length < c.sizeEnd);
        }
    }
}

// The damaged photograph of a stray byte before its frame is refused by both public readers at
// once. The any-format loader of the photo pages leaves the reason in the last error; the JPEG
// reader leaves none, so that the dispatcher's own error names the file.
TEST_F(DeclaredPictureSizeTest, PhotographDeclaringAHugeFrameIsRefusedByBothReaders)
{
    // The single 0x00 before the frame is skipped on the way to a 65287 x 32520 frame.
    ASSERT_TRUE(writeFile("huge_frame.jpg", jpegDeclaring(65287, 32520, 0xC0, {0x00})));
    QimRgbaImage image(2, 2);
    EXPECT_FALSE(qimLoadImageAny(L"huge_frame.jpg", image));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
    EXPECT_NE(detail.find("65287 x 32520"), std::string::npos) << detail;
    lastErrorClear();
    EXPECT_FALSE(qimLoadJpeg("huge_frame.jpg", image));
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << detail;
    EXPECT_FALSE(qimLoadImage("huge_frame.jpg", image));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "huge_frame.jpg");
    // None of the refusals touched the 2 x 2 target image.
    EXPECT_EQ(image.width(), 2);
}

} // namespace
