/*
 * Tests the image-file dispatcher and the JPEG functions using files built in memory and written
 * to disk. Helpers make a gradient image and compare images with a per-channel tolerance. Other
 * helpers assemble a PNG and an Exif JPEG byte by byte, so PNG and Exif input needs no outside
 * encoder. Each test writes a file, loads it through qimLoadImage or qimLoadImageAny, and checks
 * both the pixels and what lastErrorGet reports. The error is cleared between phases so that a
 * later check sees only what the next call set.
 */
#include "plastiq/image/QimImageFile.h"

#include "FileFixtures.h"
#include "common/LastError.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/image/QimTgaFile.h"
#include "plastiq/image/QimTiffFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Red rises with x and green with y as value * 255 / size, so neither reaches 255 (x = 39 of 40
// gives 248). Blue stays 90 and every pixel gets the given alpha.
QimRgbaImage gradient(int width, int height, uint8_t alpha = 255)
{
    QimRgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {uint8_t(x * 255 / width), uint8_t(y * 255 / height), 90, alpha});
    return image;
}

// Colour channels within `tolerance` levels, alpha exactly as given.
void expectClose(const QimRgbaImage& actual, const QimRgbaImage& expected, int tolerance, uint8_t alpha)
{
    // ASSERT failures here return only from this helper. The size checks therefore keep the pixel
    // loop from reading past a smaller image, but the calling test goes on.
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QimRgba8 a = actual.pixel(x, y);
            const QimRgba8 e = expected.pixel(x, y);
            ASSERT_LE(std::abs(a.r - e.r), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(a.g - e.g), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(a.b - e.b), tolerance) << x << "," << y;
            // Alpha is compared with a constant, not with the expected image, because a JPEG load
            // yields 255 whatever alpha was saved.
            ASSERT_EQ(a.a, alpha) << x << "," << y;
        }
}

// Bitwise reflected CRC-32, as PNG chunks need: start from all ones, fold in each byte, shift
// eight times, and invert at the end.
uint32_t crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG chunk layout is a big-endian data length, four type bytes, the data, then a CRC over type
// and data only. That is why type and data are gathered into body before the CRC is taken.
void appendChunk(Bytes& png, const char* type, const Bytes& data)
{
    appendBe32(png, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    appendBe32(png, crc32(body.data(), body.size()));
}

// An RGBA PNG with one stored (uncompressed) deflate block.
Bytes makePng(const QimRgbaImage& image)
{
    // Each scanline starts with filter byte 0 (none), followed by the pixels as r, g, b, a.
    Bytes raw;
    for (int y = 0; y < image.height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width(); ++x) {
            const QimRgba8 p = image.pixel(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // A zlib header is followed by one deflate stored block marked final. Its 16-bit length and
    // the length's complement are little-endian, which limits raw to 65535 bytes; the 5 x 3 image
    // needs 3 x (1 + 20) = 63.
    Bytes zlib = {0x78, 0x01, 0x01};
    appendLe16(zlib, uint32_t(raw.size()));
    appendLe16(zlib, uint32_t(~raw.size() & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // Adler-32 of the uncompressed data, appended big-endian as the zlib trailer.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    appendBe32(zlib, b << 16 | a);

    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    appendBe32(header, uint32_t(image.width()));
    appendBe32(header, uint32_t(image.height()));
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace methods 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

// The JFIF file's APP0 segment replaced by a minimal Exif APP1 segment.
Bytes asExif(const Bytes& jfif)
{
    // The APP0 length at bytes 4 and 5 is big-endian and counts its own two bytes. So 4 + length
    // is the offset just past the segment, and the rest of the stream is copied from there.
    const size_t app0Length = size_t(jfif[4]) << 8 | jfif[5];
    // This APP1 length of 22 counts its two length bytes and the 20 bytes after them. The original
    // file's remaining segments follow it.
    Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0, 22, 'E', 'x', 'i', 'f', 0, 0, 'I',
                  'I',  42,   0,    8,    0, 0,  0,   0,   0,   0,   0, 0, 0};
    exif.insert(exif.end(), jfif.begin() + long(4 + app0Length), jfif.end());
    return exif;
}

using QimImageFileTest = LastErrorTest;

TEST_F(QimImageFileTest, JpegBytesRoundTripWithOpaqueAlpha)
{
    // Alpha 17 is saved to show that JPEG drops it. The round trip must come back with alpha 255
    // and colours within 12 levels at quality 95.
    const QimRgbaImage image = gradient(40, 24, 17);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(qimSaveJpegMem(image, bytes, 95));
    QimRgbaImage back;
    ASSERT_TRUE(qimLoadJpegMem(bytes.data(), bytes.size(), back));
    expectClose(back, image, 12, 255);

    // A stream cut to a third fails to decode, and the earlier 40 x 24 result in back must survive
    // the failure.
    EXPECT_FALSE(qimLoadJpegMem(bytes.data(), bytes.size() / 3, back));
    EXPECT_EQ(back.width(), 40) << "a failed decode leaves the image";
    // Saving an image with no pixels fails and leaves the vector empty rather than still holding
    // the earlier JPEG.
    EXPECT_FALSE(qimSaveJpegMem(QimRgbaImage(), bytes, 95));
    EXPECT_TRUE(bytes.empty());
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << "the JPEG functions set no error";
}

TEST_F(QimImageFileTest, JpegJfifAndExifFilesLoadThroughTheSystemDecoder)
{
    const QimRgbaImage image = gradient(32, 16);
    ASSERT_TRUE(qimSaveJpeg("photo.jpg", image, 95));
    EXPECT_TRUE(qimIsJpegFile("photo.jpg"));
    QimRgbaImage loaded;
    ASSERT_TRUE(qimLoadJpeg("photo.jpg", loaded));
    expectClose(loaded, image, 12, 255);

    // The saved JFIF is rewritten with an Exif header under a non-image extension, so only its
    // content can route it to the JPEG reader.
    ASSERT_TRUE(writeFile("camera.dat", asExif(readFile("photo.jpg"))));
    EXPECT_TRUE(qimIsJpegFile("camera.dat"));
    ASSERT_TRUE(qimLoadImage("camera.dat", loaded)) << "Exif is recognised by content, whatever the name";
    expectClose(loaded, image, 12, 255);
}

TEST_F(QimImageFileTest, PngLoadsOnlyThroughTheAnyFormatLoader)
{
    // Alpha 128 checks that the PNG path keeps partial transparency exactly.
    const QimRgbaImage image = gradient(5, 3, 128);
    ASSERT_TRUE(writeFile("picture.png", makePng(image)));
    QimRgbaImage loaded;
    // The content-sniffing loader does not accept PNG. It reports LE_FILE_TYPE with the path as
    // detail, and the error is cleared before the next phase.
    EXPECT_FALSE(qimLoadImage("picture.png", loaded));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_TYPE);
    EXPECT_EQ(detail, "picture.png");
    lastErrorClear();

    ASSERT_TRUE(qimLoadImageAny(L"picture.png", loaded));
    expectClose(loaded, image, 0, 128);
    // A missing file fails here without setting the last error, which is still clear from the
    // earlier lastErrorClear.
    EXPECT_FALSE(qimLoadImageAny(L"missing.png", loaded));
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << "the any-format loader reports nothing of its own";
}

TEST_F(QimImageFileTest, DispatcherPicksEachFormatByContent)
{
    // The extensions name no format, so each file is loaded according to its bytes. BMP, TIFF and
    // TGA all keep alpha 200 and the colours exactly.
    const QimRgbaImage image = gradient(6, 4, 200);
    ASSERT_TRUE(qimSaveBmp("a.img1", image));
    ASSERT_TRUE(qimSaveTiff("a.img2", image));
    ASSERT_TRUE(qimSaveTga("a.img3", image));
    for (const char* path : {"a.img1", "a.img2", "a.img3"}) {
        QimRgbaImage loaded;
        ASSERT_TRUE(qimLoadImage(path, loaded)) << path;
        expectClose(loaded, image, 0, 200);
    }
    QimRgbaImage loaded;
    ASSERT_TRUE(qimLoadImageAny(L"a.img3", loaded)) << "TGA files go to the TGA reader";
    expectClose(loaded, image, 0, 200);
}

TEST_F(QimImageFileTest, DispatcherKeepsTheReadersErrorOrReportsNotReadable)
{
    // A TIFF directory without a width: the TIFF reader sets its own error.
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0};
    // The dispatcher must pass on the TIFF reader's LE_FILE_CORRUPT instead of replacing it with
    // its own code.
    tiff.insert(tiff.end(), {6, 1, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0});
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    ASSERT_TRUE(writeFile("separated.tif", tiff));
    QimRgbaImage image;
    EXPECT_FALSE(qimLoadImage("separated.tif", image));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_CORRUPT);
    lastErrorClear();

    // A JPEG signature over garbage: the reader sets nothing, so the dispatcher does.
    Bytes fake = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 3};
    ASSERT_TRUE(writeFile("fake.jpg", fake));
    // The JPEG reader sets no error here, so the dispatcher supplies LE_FILE_NOT_READABLE with the
    // path as detail.
    EXPECT_FALSE(qimLoadImage("fake.jpg", image));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "fake.jpg");
}

} // namespace
