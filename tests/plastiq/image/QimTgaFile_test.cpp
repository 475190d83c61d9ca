/*
 * Tests the TGA reader and writer against files built byte by byte in memory. makeTga turns a
 * TgaLayout into a complete file holding the fixed 4 x 2 picture, with storedPixel giving each
 * pixel's bytes and rows packed when the type's run-length bit is set. Each load test writes that
 * file, loads it and compares every pixel with kPicture. Malformed cases damage one header, map,
 * pixel or footer byte after building and expect LE_FILE_CORRUPT with the path, leaving the target
 * image as it was. The remaining tests cover wide paths, a missing file and round trips through
 * qimSaveTga.
 */
#include "plastiq/image/QimTgaFile.h"

#include "FileFixtures.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The picture every fixture stores: 4 x 2, the first two pixels of each row equal so
// run-length files hold both packet kinds.
const QimRgba8 kPicture[2][4] = {
    {{10, 20, 30, 40}, {10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}},
    {{1, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8}, {200, 210, 220, 230}},
};

// Header choices for one fixture, read by storedPixel and makeTga: the low three type bits pick
// colour-mapped (1), true colour (2) or grey (3), and bit 8 turns on run-length packing.
struct TgaLayout {
    uint8_t type;
    uint8_t depth;
    uint8_t descriptor;
    uint8_t mapEntryBits = 0; // colour-mapped files: 24 or 32
    // Without the 26-byte footer the file carries no signature, so qimIsTgaFile is expected to
    // reject it while qimLoadTga still reads it.
    bool footer = true;
    // Adds a 495-byte extension area before the footer, whose extension offset then points at it.
    bool extension = false;
    // Length of an ID field of 'i' bytes placed right after the header, which the loader has to
    // skip.
    uint8_t idLength = 0;
};

// Stored bytes of one pixel of the picture for the layout's format.
Bytes storedPixel(const TgaLayout& s, int x, int y)
{
    const QimRgba8& p = kPicture[y][x];
    switch (s.type & 7) {
    case 1:
        return {uint8_t(y * 4 + x)}; // the map holds the picture in order
    case 2:
        // True colour is stored blue, green, red, then alpha only at 32 bits.
        return s.depth == 32 ? Bytes{p.b, p.g, p.r, p.a} : Bytes{p.b, p.g, p.r};
    default:
        // Grey stores the red channel as the level, followed by alpha at 16 bits.
        return s.depth == 16 ? Bytes{p.r, p.a} : Bytes{p.r};
    }
}

// Builds the whole file: 18-byte header, ID field, colour map, the two rows in the order the
// descriptor asks for, then optionally the extension area and footer. Width and height are fixed
// at 4 and 2 to match kPicture.
Bytes makeTga(const TgaLayout& s)
{
    const bool mapped = (s.type & 7) == 1;
    Bytes b = {s.idLength, uint8_t(mapped ? 1 : 0), s.type};
    appendLe16(b, 0);
    // First map index 0 and map length 8, one entry per picture pixel, so index y * 4 + x picks
    // kPicture[y][x].
    appendLe16(b, mapped ? 8 : 0);
    b.push_back(mapped ? s.mapEntryBits : 0);
    // X and y origins are zero; width 4 and height 2 follow.
    appendLe16(b, 0);
    appendLe16(b, 0);
    appendLe16(b, 4);
    appendLe16(b, 2);
    b.push_back(s.depth);
    b.push_back(s.descriptor);
    b.insert(b.end(), s.idLength, 'i');
    // Map entries are blue, green, red and, for 32-bit entries only, alpha.
    for (int i = 0; mapped && i < 8; ++i) {
        const QimRgba8& p = kPicture[i / 4][i % 4];
        b.insert(b.end(), {p.b, p.g, p.r});
        if (s.mapEntryBits == 32)
            b.push_back(p.a);
    }
    // Descriptor bit 0x20 stores the top row first and 0x10 stores each row right to left; the low
    // four bits give the alpha bit count and do not change the byte order.
    const bool topDown = s.descriptor & 0x20;
    const bool rightToLeft = s.descriptor & 0x10;
    for (int stored = 0; stored < 2; ++stored) {
        // Bottom-up files, the default, store picture row 1 first.
        const int y = topDown ? stored : 1 - stored;
        Bytes row;
        for (int i = 0; i < 4; ++i) {
            const Bytes p = storedPixel(s, rightToLeft ? 3 - i : i, y);
            row.insert(row.end(), p.begin(), p.end());
        }
        if (s.type & 8) {
            // Stored pixels 0 and 1 are equal: one run packet of 2, one raw packet of 2.
            const size_t px = row.size() / 4;
            // 0x81 is the run flag plus a count minus one of 1, so the next pixel repeats twice;
            // 0x01 without the flag copies the next two stored pixels as they are.
            Bytes packed = {0x81};
            packed.insert(packed.end(), row.begin(), row.begin() + long(px));
            packed.push_back(0x01);
            packed.insert(packed.end(), row.begin() + long(2 * px), row.end());
            row = packed;
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    // An extension offset of 0 in the footer means the file has no extension area.
    uint32_t extensionOffset = 0;
    if (s.extension) {
        extensionOffset = uint32_t(b.size());
        Bytes area(495, 0);
        // The area begins with its own size, 495, as a little-endian 16-bit value; the rest stays
        // zero.
        area[0] = 0xEF;
        area[1] = 0x01;
        b.insert(b.end(), area.begin(), area.end());
    }
    if (s.footer) {
        // The footer takes 26 bytes: extension offset, a zero developer-directory offset, the
        // 17-character signature and a closing zero byte.
        appendLe32(b, extensionOffset);
        appendLe32(b, 0);
        for (char c : std::string("TRUEVISION-XFILE."))
            b.push_back(uint8_t(c));
        b.push_back(0);
    }
    return b;
}

using QimTgaTest = LastErrorTest;

struct GoodTga {
    const char* name;
    TgaLayout layout;
    bool keepsAlpha; // else 255 everywhere
};

class QimTgaLoad : public QimTgaTest, public ::testing::WithParamInterface<GoodTga> {};

TEST_P(QimTgaLoad, DecodesThePicture)
{
    const GoodTga& c = GetParam();
    const std::string path = std::string(c.name) + ".tga";
    ASSERT_TRUE(writeFile(path, makeTga(c.layout)));
    // The type test is expected to pass only when the file ends in the footer signature.
    EXPECT_EQ(qimIsTgaFile(path), c.layout.footer);
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTga(path, image));
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 2);
    // A grey file holds one level, which the loader is expected to copy into all three colour
    // channels.
    const bool grey = (c.layout.type & 7) == 3;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            QimRgba8 expected = kPicture[y][x];
            if (grey)
                expected.g = expected.b = expected.r;
            if (!c.keepsAlpha)
                expected.a = 255;
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << "," << y;
        }
}

// Both 32-bit true-colour cases keep alpha, so the fourth byte is read as alpha even with zero
// alpha bits in the descriptor; mapped files keep alpha only with 32-bit map entries.
INSTANTIATE_TEST_SUITE_P(Table, QimTgaLoad,
                         ::testing::Values(GoodTga{"TrueColourBottomUp", {2, 24, 0x00}, false},
                                           GoodTga{"TrueColourTopDown", {2, 24, 0x20}, false},
                                           GoodTga{"TrueColourRightToLeftNoFooter", {2, 24, 0x10, 0, false}, false},
                                           GoodTga{"TrueColourAlphaBits", {2, 32, 0x08}, true},
                                           GoodTga{"TrueColourFourthByteAsAlpha", {2, 32, 0x00}, true},
                                           GoodTga{"MappedWithIdAndExtension", {1, 8, 0x20, 24, true, true, 5}, false},
                                           GoodTga{"MappedAlpha", {1, 8, 0x28, 32}, true},
                                           GoodTga{"Grey", {3, 8, 0x00}, false},
                                           GoodTga{"GreyWithAlphaByte", {3, 16, 0x08}, true},
                                           GoodTga{"RunLengthMapped", {9, 8, 0x20, 24}, false},
                                           GoodTga{"RunLengthTrueColour", {10, 32, 0x28}, true},
                                           GoodTga{"RunLengthGreyNoFooter", {11, 8, 0x00, 0, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimTgaTest, GreyAlphaFromTheHighBitsOfOneByte)
{
    // 8-bit pixels with 2 alpha bits: 6 grey bits, then alpha in bits 6-7.
    TgaLayout layout{3, 8, 0x22};
    Bytes file = makeTga(layout);
    // With no ID, map or packing, byte 18 is the first stored pixel, and top-down order makes it
    // pixel (0, 0); 0xC5 is 11000101, so the low six bits give grey 5 and the top two give alpha
    // 3, neither scaled.
    file[18] = 0xC5; // top-left pixel: grey 5, alpha 3
    ASSERT_TRUE(writeFile("greybits.tga", file));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTga("greybits.tga", image));
    EXPECT_EQ(image.pixel(0, 0), (QimRgba8{5, 5, 5, 3}));
}

// A fixture built from a good layout and then broken in place by damage before it is written.
struct BadTga {
    const char* name;
    TgaLayout layout;
    void (*damage)(Bytes&);
};

class QimTgaMalformed : public QimTgaTest, public ::testing::WithParamInterface<BadTga> {};

TEST_P(QimTgaMalformed, FailsWithFileCorruptAndThePath)
{
    const BadTga& c = GetParam();
    Bytes file = makeTga(c.layout);
    c.damage(file);
    const std::string path = std::string(c.name) + ".tga";
    ASSERT_TRUE(writeFile(path, file));
    // A 1 x 1 image filled with 3, so the final check shows that a failed load leaves the target
    // untouched.
    QimRgbaImage image(1, 1, 3.0);
    EXPECT_FALSE(qimLoadTga(path, image));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_CORRUPT);
    EXPECT_EQ(detail, path);
    EXPECT_EQ(image.width(), 1);
}

// Offsets used below: 2 is the type, 5 and 6 the map length, 12 and 13 the width, 16 the depth and
// 18 the first byte after the header, while size - 26 is the footer's extension offset. Index 8
// lies one past the last of the eight map entries, and 0x84 and 0x04 are run and raw packets of
// five pixels in a four-pixel row.
INSTANTIATE_TEST_SUITE_P(
    Table, QimTgaMalformed,
    ::testing::Values(
        BadTga{"TruncatedPixels", {2, 24, 0x20, 0, false}, [](Bytes& b) { b.resize(b.size() - 1); }},
        BadTga{"TooShortForAFooter", {2, 24, 0x20}, [](Bytes& b) { b.resize(20); }},
        BadTga{"ExtensionBeyondTheFile", {2, 24, 0x20}, [](Bytes& b) { putLe32(b, b.size() - 26, 0x7FFFFFF0); }},
        BadTga{"ZeroWidth", {2, 24, 0x20}, [](Bytes& b) { b[12] = b[13] = 0; }},
        BadTga{"SixteenBitTrueColour", {2, 24, 0x20}, [](Bytes& b) { b[16] = 16; }},
        BadTga{"UnknownType", {2, 24, 0x20}, [](Bytes& b) { b[2] = 32; }},
        BadTga{"IndexBeyondTheMap", {1, 8, 0x20, 24}, [](Bytes& b) { b[18 + 8 * 3] = 8; }},
        BadTga{"MapCut",
               {1, 8, 0x20, 24, false},
               [](Bytes& b) {
                   // With no footer present, a map length of 0xFFFF needs far more bytes than the
                   // file holds.
                   b[5] = 0xFF;
                   b[6] = 0xFF;
               }},
        BadTga{"RunPastTheRow", {10, 32, 0x28}, [](Bytes& b) { b[18] = 0x84; }},
        BadTga{"RawPacketPastTheRow", {10, 32, 0x28}, [](Bytes& b) { b[18] = 0x04; }},
        BadTga{"RunLengthDataCut", {11, 8, 0x00, 0, false}, [](Bytes& b) { b.resize(b.size() - 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves under a plain name, renames it through the wide-character CRT to a name outside a
// single-byte code page, then checks the type test and the loader through their wide overloads.
TEST_F(QimTgaTest, WidePathsOutsideTheCodePageOpen)
{
    const QimRgbaImage image(2, 2, 99.0);
    ASSERT_TRUE(qimSaveTga("plain.tga", image));
    const std::wstring wide = L"\u65e5\u672c\u0436.tga";
    // Removes a copy left by an earlier run so the rename can succeed; its result is ignored.
    _wremove(wide.c_str());
    ASSERT_EQ(_wrename(L"plain.tga", wide.c_str()), 0);
    EXPECT_TRUE(qimIsTgaFile(wide));
    QimRgbaImage loaded;
    ASSERT_TRUE(qimLoadTga(wide, loaded));
    EXPECT_EQ(loaded.pixel(1, 1), (QimRgba8{99, 99, 99, 99}));
}

TEST_F(QimTgaTest, MissingFileIsNotReadable)
{
    QimRgbaImage image;
    // The error detail is expected as a narrow string even though the wide overload was called.
    EXPECT_FALSE(qimLoadTga(std::wstring(L"missing.tga"), image));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "missing.tga");
}

TEST_F(QimTgaTest, SavedFilesReadBack)
{
    QimRgbaImage image(3, 2, 255.0);
    image.setPixel(2, 1, {1, 2, 3, 255});
    ASSERT_TRUE(qimSaveTga("opaque.tga", image));
    Bytes file = readFile("opaque.tga");
    // 18-byte header, 3 x 2 pixels of 3 bytes and the 26-byte footer, with no ID, map or packing:
    // 62 bytes.
    ASSERT_EQ(file.size(), 18u + 3 * 3 * 2 + 26);
    // Byte 16 is the depth and 17 the descriptor: an all-opaque image is written as 24-bit
    // top-down rows with no alpha bits.
    EXPECT_EQ(file[16], 24);
    EXPECT_EQ(file[17], 0x20);
    EXPECT_TRUE(qimIsTgaFile("opaque.tga"));
    QimRgbaImage back;
    ASSERT_TRUE(qimLoadTga("opaque.tga", back));
    EXPECT_EQ(back.pixel(2, 1), (QimRgba8{1, 2, 3, 255}));

    // One pixel with alpha 100 switches the writer to 32 bits with 8 alpha bits, 0x28 being
    // top-down plus 8.
    image.setPixel(0, 0, {7, 8, 9, 100});
    ASSERT_TRUE(qimSaveTga("alpha.tga", image));
    file = readFile("alpha.tga");
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 0x28);
    ASSERT_TRUE(qimLoadTga("alpha.tga", back));
    EXPECT_EQ(back.pixel(0, 0), (QimRgba8{7, 8, 9, 100}));

    EXPECT_FALSE(qimSaveTga("no-such-folder/x.tga", image));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_WRITEABLE);
    // Clears the recorded error before the next save, so its code is checked on its own.
    lastErrorClear();

    // A side of 16 bits cannot hold 70000: writing it cut would store another picture.
    EXPECT_FALSE(qimSaveTga("wide.tga", QimRgbaImage(70000, 1, 255.0)));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_WRITE);
    EXPECT_EQ(detail, "wide.tga");
}

} // namespace
