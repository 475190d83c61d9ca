/*
 * Tests the BMP reader and writer on files made by makeBmp, whose pixel values follow closed forms
 * so that each pixel read can be predicted. A parameterised table loads palette, 24-bit and 32-bit
 * files. Round trips check which depth the writer picks. A table of damaged files checks the error
 * code and message each failure leaves, and that the target image is untouched.
 */
#include "plastiq/image/QimBmpFile.h"

#include "FileFixtures.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

namespace {

// A BMP file of `bits` per pixel: palette entry i is (i, 2i, 3i) for up to 8 bits;
// pixel (x, y) holds index (x + y) for palettes, else B = x, G = y, R = 7, A = alpha.
Bytes makeBmp(int width, int height, unsigned bits, uint8_t alpha = 0)
{
    // Only depths up to 8 carry a palette, of 2^bits entries, e.g. 256 for 8 bits.
    const uint32_t entries = bits <= 8 ? (1u << bits) : 0;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 = 16 bytes.
    const uint32_t rowBytes = (uint32_t(width) * bits + 31) / 32 * 4;
    // Pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry.
    const uint32_t pixelOffset = 14 + 40 + 4 * entries;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    appendLe32(b, pixelOffset + rowBytes * uint32_t(height));
    appendLe32(b, 0);
    appendLe32(b, pixelOffset);
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)})
        appendLe32(b, v);
    appendLe16(b, 1);
    appendLe16(b, bits);
    for (int i = 0; i < 6; ++i)
        appendLe32(b, 0);
    // Entries are stored blue, green, red, reserved, so entry i reads back as RGB (i, 2i, 3i).
    for (uint32_t i = 0; i < entries; ++i)
        for (uint32_t v : {3 * i, 2 * i, i, 0u})
            b.push_back(static_cast<uint8_t>(v));
    // A positive height means bottom-up storage, so the last row of the picture is written first.
    for (int row = height - 1; row >= 0; --row) {
        Bytes line(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                line[size_t(x)] = static_cast<uint8_t>(x + row);
            } else {
                // Bytes go blue, green, red, then alpha at 32 bits.
                const size_t at = size_t(x) * bits / 8;
                line[at] = static_cast<uint8_t>(x);
                line[at + 1] = static_cast<uint8_t>(row);
                line[at + 2] = 7;
                if (bits == 32)
                    line[at + 3] = alpha;
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

class QimBmpFileTest : public LastErrorTest {
protected:
    static LastErrorCode errorCode(std::string* detail = nullptr)
    {
        std::string text;
        const LastErrorCode code = lastErrorGet(text);
        if (detail)
            *detail = text;
        return code;
    }
};

struct GoodBmp {
    const char* name;
    unsigned bits;
    uint8_t alphaByte;
    uint8_t expectedAlpha;
};

class QimBmpLoad : public QimBmpFileTest, public ::testing::WithParamInterface<GoodBmp> {};

TEST_P(QimBmpLoad, ReadsPixelsTopRowFirst)
{
    const GoodBmp& c = GetParam();
    const std::string path = std::string(c.name) + ".bmp";
    ASSERT_TRUE(writeFile(path, makeBmp(5, 3, c.bits, c.alphaByte)));
    EXPECT_TRUE(qimIsBmpFile(path));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadBmp(path, image));
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(image.height(), 3);
    // Pixel (4, 1): at 8 bits, index 4 + 1 = 5 gives palette (5, 10, 15); otherwise B = 4, G = 1,
    // R = 7 reads as RGBA (7, 1, 4).
    const QimRgba8 p = image.pixel(4, 1);
    if (c.bits == 8)
        EXPECT_EQ(p, (QimRgba8{5, 10, 15, c.expectedAlpha}));
    else
        EXPECT_EQ(p, (QimRgba8{7, 1, 4, c.expectedAlpha}));
    EXPECT_EQ(image.pixel(0, 0).a, c.expectedAlpha);
}

// A 32-bit file whose alpha bytes are all zero reads as opaque; a nonzero alpha is kept.
INSTANTIATE_TEST_SUITE_P(Table, QimBmpLoad,
                         ::testing::Values(GoodBmp{"Palette8", 8, 0, 255}, GoodBmp{"Rgb24", 24, 0, 255},
                                           GoodBmp{"Rgba32ZeroAlpha", 32, 0, 255},
                                           GoodBmp{"Rgba32WithAlpha", 32, 77, 77}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimBmpFileTest, SaveWritesTwentyFourBitsUnlessAlphaMattersAndReadsBack)
{
    QimRgbaImage opaque(3, 2, 255.0);
    opaque.setPixel(2, 1, {1, 2, 3, 255});
    ASSERT_TRUE(qimSaveBmp("opaque.bmp", opaque));
    // Byte 28 is the bits-per-pixel field: the 14 file-header bytes, then the info header's size,
    // width, height and planes.
    EXPECT_EQ(readFile("opaque.bmp")[28], 24);
    QimRgbaImage back;
    ASSERT_TRUE(qimLoadBmp("opaque.bmp", back));
    EXPECT_EQ(back.pixel(2, 1), (QimRgba8{1, 2, 3, 255}));

    // One translucent pixel makes the writer keep alpha, so the file becomes 32-bit.
    opaque.setPixel(0, 0, {9, 9, 9, 10});
    ASSERT_TRUE(qimSaveBmp("alpha.bmp", opaque));
    EXPECT_EQ(readFile("alpha.bmp")[28], 32);
    ASSERT_TRUE(qimLoadBmp("alpha.bmp", back));
    EXPECT_EQ(back.pixel(0, 0), (QimRgba8{9, 9, 9, 10}));
    EXPECT_EQ(back.pixel(2, 1), (QimRgba8{1, 2, 3, 255}));
}

TEST_F(QimBmpFileTest, SaveReportsAFileThatCannotBeCreated)
{
    const QimRgbaImage image(1, 1, 0.0);
    EXPECT_FALSE(qimSaveBmp("no-such-folder/x.bmp", image));
    std::string detail;
    EXPECT_EQ(errorCode(&detail), LE_FILE_NOT_WRITEABLE);
    EXPECT_EQ(detail, "no-such-folder/x.bmp");
}

struct BadBmp {
    const char* name;
    void (*damage)(Bytes&);
    LastErrorCode code;
    const char* detail;
};

class QimBmpMalformed : public QimBmpFileTest, public ::testing::WithParamInterface<BadBmp> {};

TEST_P(QimBmpMalformed, FailsCleanlyAndLeavesTheImage)
{
    const BadBmp& c = GetParam();
    // A 4 x 4 24-bit file has rows of 12 bytes, pixels at 54 and a file size of 102. The damage
    // overwrites fields at offset 2 (file size), 18 (width) or 30 (compression).
    Bytes bytes = makeBmp(4, 4, 24);
    c.damage(bytes);
    const std::string path = std::string(c.name) + ".bmp";
    ASSERT_TRUE(writeFile(path, bytes));
    // A 1 x 1 image filled with 42 shows whether a failed load touched the target.
    QimRgbaImage image(1, 1, 42.0);
    EXPECT_FALSE(qimLoadBmp(path, image));
    std::string detail;
    EXPECT_EQ(errorCode(&detail), c.code);
    EXPECT_EQ(detail, c.detail);
    EXPECT_EQ(image.width(), 1);
    EXPECT_EQ(image.pixel(0, 0).r, 42);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QimBmpMalformed,
    ::testing::Values(
        BadBmp{"NotBm", [](Bytes& b) { b[0] = 'X'; }, LE_FILE_TYPE, "Image file is not a DIB, or cannot be read."},
        BadBmp{"ShorterThanFileHeader", [](Bytes& b) { b.resize(10); }, LE_FILE_TYPE,
               "Image file is not a DIB, or cannot be read."},
        BadBmp{"SizeBelowFourteen", [](Bytes& b) { putLe32(b, 2, 13); }, LE_FILE_CORRUPT,
               "File size in the BMP header is below 14 bytes."},
        BadBmp{"SizeBeyondTheFile", [](Bytes& b) { putLe32(b, 2, 0xFFFFFFF0u); }, LE_FILE_CORRUPT, "File read error."},
        BadBmp{"Truncated", [](Bytes& b) { b.resize(b.size() - 5); }, LE_FILE_CORRUPT, "File read error."},
        BadBmp{"SizeSmallerThanItsBitmap", [](Bytes& b) { putLe32(b, 2, uint32_t(b.size() - 1)); }, LE_ERROR,
               "Unable to convert DIB image to IPL image."},
        BadBmp{"HugeWidth", [](Bytes& b) { putLe32(b, 18, 0x7FFFFFFF); }, LE_ERROR,
               "Unable to convert DIB image to IPL image."},
        BadBmp{"RunLengthCompressed", [](Bytes& b) { putLe32(b, 30, 1); }, LE_ERROR,
               "Unable to convert DIB image to IPL image."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimBmpFileTest, MissingFileIsNotReadable)
{
    QimRgbaImage image;
    // The type test answers false for a missing file without setting an error; only the load
    // reports it, naming the path.
    EXPECT_FALSE(qimIsBmpFile("missing.bmp"));
    EXPECT_EQ(errorCode(), LE_NONE) << "the type test sets no error";
    EXPECT_FALSE(qimLoadBmp("missing.bmp", image));
    std::string detail;
    EXPECT_EQ(errorCode(&detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "missing.bmp");
}

} // namespace
