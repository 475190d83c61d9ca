/*
 * Tests the image template: copy-on-write sharing of pixel buffers, resizing, allocation limits,
 * its IplImage header, pixel-type conversions, and export to and import from DIBs. toDib returns
 * malloc'd memory, held in DibPtr so that std::free releases it. The DIB's 40-byte info header,
 * palette and bottom-up rows padded to four bytes are checked by byte offset with le32, as is the
 * 14-byte file header. Error paths run under an InternalErrorRecorder and check the reported id
 * and, where shown, that the image kept its old state.
 */
#include "plastiq/image/QimImgT.h"

#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

namespace ids = internal_error_ids;

struct FreeDib {
    void operator()(void* dib) const { std::free(dib); }
};
using DibPtr = std::unique_ptr<uint8_t, FreeDib>;

// Reads a little-endian 32-bit field, the byte order of BMP headers.
uint32_t le32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

QimRgbaImage filledRgba(int width, int height, QimRgba8 value)
{
    QimRgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, value);
    return image;
}

TEST(QimImgT, CopiesShareUntilOneWrites)
{
    QimRgbaImage first = filledRgba(3, 2, {1, 2, 3, 4});
    // Copying shares the buffer and raises the holder count to 2. The first write through copy
    // gives it its own buffer; after that both counts are 1 and only copy sees the change.
    QimRgbaImage copy = first;
    EXPECT_TRUE(copy.sharesPixelsWith(first));
    EXPECT_EQ(first.holderRefCount(), 2);

    copy.setPixel(1, 1, {9, 9, 9, 9});
    EXPECT_FALSE(copy.sharesPixelsWith(first));
    EXPECT_EQ(first.holderRefCount(), 1);
    EXPECT_EQ(copy.holderRefCount(), 1);
    EXPECT_EQ(first.pixel(1, 1), (QimRgba8{1, 2, 3, 4}));
    EXPECT_EQ(copy.pixel(1, 1), (QimRgba8{9, 9, 9, 9}));
    EXPECT_EQ(copy.pixel(0, 0), (QimRgba8{1, 2, 3, 4}));

    QimRgbaImage assigned;
    assigned = first;
    // Self-assignment must not release the shared buffer, so first and assigned still count 2
    // holders.
    assigned = assigned;
    EXPECT_EQ(first.holderRefCount(), 2);
}

TEST(QimImgT, ResizeKeepsPixelsOnlyForTheSameSize)
{
    QimRgbaImage image = filledRgba(4, 4, {5, 6, 7, 8});
    // A same-size resize keeps the pixels. The shared copy's resize to 2 x 3 must detach rather
    // than change the buffer image still uses.
    image.resize(4, 4);
    EXPECT_EQ(image.pixel(3, 3), (QimRgba8{5, 6, 7, 8}));
    QimRgbaImage shared = image;
    shared.resize(2, 3);
    EXPECT_EQ(shared.width(), 2);
    EXPECT_EQ(shared.height(), 3);
    EXPECT_EQ(image.pixel(3, 3), (QimRgba8{5, 6, 7, 8})) << "resizing a copy leaves the original";
}

TEST(QimImgT, HeaderCarriesTheTraitsAndAlignedRows)
{
    const QimImgT<signed char> image(5, 2);
    const IplImage& h = image.header();
    EXPECT_EQ(h.nSize, int(sizeof(IplImage)));
    EXPECT_EQ(h.depth, kIplDepth8s);
    EXPECT_EQ(h.nChannels, 1);
    // Rows are padded to a multiple of 8 bytes, so 5 one-byte pixels take 8.
    EXPECT_EQ(image.widthStep() % 8, 0);
    const QimImgT<float> empty;
    EXPECT_FALSE(empty.allocated());
    EXPECT_EQ(empty.header().depth, kIplDepth32f) << "an empty image still has its traits";
}

TEST(QimImgT, AllocatingZeroSizeReportsAndLeavesNoPixels)
{
    InternalErrorRecorder errors;
    QimRgbaImage image;
    // Zero width is an internal error and allocates nothing.
    image.allocate(0, 5, true, false, 0.0);
    EXPECT_TRUE(errors.saw(ids::imageAllocateWidth));
    EXPECT_FALSE(image.allocated());
}

TEST(QimImgT, RunningOutOfMemoryLeavesAnEmptyImageWithoutAReport)
{
    InternalErrorRecorder errors;
    // 6.4 GB of pixels exceed the header's byte count: the allocation fails as out of
    // memory, which is not an internal error.
    const QimRgbaImage huge(40000, 40000);
    EXPECT_FALSE(huge.allocated());
    EXPECT_EQ(errors.count(), 0u);
    EXPECT_FALSE(qimSizeWithinLimits(40000, 40000));
    EXPECT_TRUE(qimSizeWithinLimits(16384, 16384));
}

TEST(QimImgT, FillValueIsTruncated)
{
    // 200.9 is truncated to 200 in every channel, alpha included.
    const QimRgbaImage image(2, 2, 200.9);
    EXPECT_EQ(image.pixel(1, 1), (QimRgba8{200, 200, 200, 200}));
}

// One row of the bit-count table: a uniform pixel, whether pixel (4, 2) gets alpha 254, and the
// bit count expected.
struct DibFormatCase {
    const char* name;
    QimRgba8 common;
    bool oneDiffers;
    unsigned bitCount;
};

class QimImgToDibFormat : public ::testing::TestWithParam<DibFormatCase> {};

TEST_P(QimImgToDibFormat, ChoosesBitsByAlpha)
{
    const DibFormatCase& c = GetParam();
    QimRgbaImage image = filledRgba(5, 3, c.common);
    if (c.oneDiffers)
        image.setPixel(4, 2, {c.common.r, c.common.g, c.common.b, 254});
    uint32_t size = 0;
    QimBmpFileHeader file{};
    DibPtr dib(static_cast<uint8_t*>(image.toDib(&size, &file)));
    ASSERT_TRUE(dib);
    // Offset 14 of the info header is the bit count. Rows are padded to four bytes, so 5 pixels
    // take 16 bytes at 24 bits and 20 at 32, giving sizes 88 and 100.
    EXPECT_EQ(dib.get()[14], c.bitCount);
    const uint32_t rowBytes = (5 * c.bitCount / 8 + 3) / 4 * 4;
    EXPECT_EQ(size, 40 + rowBytes * 3);
    EXPECT_EQ(file[0], 'B');
    // The file header is filled too: 'B' first, the file size at offset 2 as the DIB size plus 14,
    // and the pixel offset at 10 as 14 + 40.
    EXPECT_EQ(le32(&file[2]), size + 14);
    EXPECT_EQ(le32(&file[10]), 54u);
}

// Uniform alpha 255 or 0 gives 24 bits. Uniform 128, or a single 254 among 255, needs 32 bits to
// keep alpha.
INSTANTIATE_TEST_SUITE_P(Table, QimImgToDibFormat,
                         ::testing::Values(DibFormatCase{"AllOpaque", {1, 2, 3, 255}, false, 24},
                                           DibFormatCase{"AllTransparent", {1, 2, 3, 0}, false, 24},
                                           DibFormatCase{"AllHalf", {1, 2, 3, 128}, false, 32},
                                           DibFormatCase{"OneDiffers", {1, 2, 3, 255}, true, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QimImgT, GreyDibHasRowsOfFourBytesAndAZeroedHeader)
{
    QimGreyImage grey(5, 2);
    for (int x = 0; x < 5; ++x) {
        grey.setPixel(x, 0, static_cast<unsigned char>(10 + x));
        grey.setPixel(x, 1, static_cast<unsigned char>(20 + x));
    }
    uint32_t size = 0;
    QimBmpFileHeader file{};
    DibPtr dib(static_cast<uint8_t*>(grey.toDib(&size, &file)));
    ASSERT_TRUE(dib);
    const uint8_t* d = dib.get();
    // 8-bit grey adds a 256-entry palette of four bytes each and pads 5-byte rows to 8, giving 40
    // + 1024 + 16 bytes. The pixels start at 14 + 40 + 1024 = 1078 in the file.
    EXPECT_EQ(size, 40u + 1024u + 8u * 2u);
    EXPECT_EQ(le32(&file[10]), 1078u);
    EXPECT_EQ(le32(d + 32), 256u);
    EXPECT_EQ(le32(d + 20), 0u);
    EXPECT_EQ(le32(d + 24), 0u) << "resolution fields are zero, not heap bytes";
    EXPECT_EQ(le32(d + 28), 0u);
    // Palette entry i holds grey level i with its fourth byte zero.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(d[40 + 4 * i], i);
        ASSERT_EQ(d[40 + 4 * i + 3], 0) << "palette entry " << i;
    }
    // Pixels start at 40 + 1024 = 1064. Rows are stored bottom-up, so image row 1 (20..24) comes
    // first, then three zero padding bytes, then row 0 from offset 8.
    const uint8_t* bottom = d + 1064;
    EXPECT_EQ(bottom[0], 20);
    EXPECT_EQ(bottom[5], 0) << "row padding is zero";
    EXPECT_EQ(bottom[8], 10);
}

TEST(QimImgT, FloatDibGoesThroughGreyKeepingTheLowBits)
{
    QimFloatImage image(2, 1);
    image.setPixel(0, 0, 254.6f);
    image.setPixel(1, 0, 255.5f);
    // Float pixels are rounded and only the low byte is kept: 254.6 gives 255, and 255.5 gives
    // 256, stored as 0. Null size and header pointers are accepted.
    DibPtr dib(static_cast<uint8_t*>(image.toDib(nullptr, nullptr)));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib.get()[14], 8);
    EXPECT_EQ(dib.get()[1064], 255);
    EXPECT_EQ(dib.get()[1065], 0);
}

TEST(QimImgT, DibRoundTripRestoresPixelsAndAlpha)
{
    QimRgbaImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, {uint8_t(10 * x), uint8_t(20 * y), uint8_t(x + y), uint8_t(100 + x)});
    uint32_t size = 0;
    // Alphas 100 to 102 are not 255, so the DIB is 32-bit and fromDib can restore them exactly.
    DibPtr dib(static_cast<uint8_t*>(image.toDib(&size, nullptr)));
    ASSERT_TRUE(dib);
    QimRgbaImage back;
    ASSERT_TRUE(back.fromDib(dib.get(), size));
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;

    QimImgT<signed char> signedBack;
    QimGreyImage grey(1, 1, 200.0);
    DibPtr greyDib(static_cast<uint8_t*>(grey.toDib(&size, nullptr)));
    // An 8-bit DIB loads into a signed char image as the same byte, so 200 reads back as
    // static_cast<signed char>(200).
    ASSERT_TRUE(signedBack.fromDib(greyDib.get(), size));
    EXPECT_EQ(signedBack.pixel(0, 0), static_cast<signed char>(200));
}

TEST(QimImgT, FailedFromDibLeavesTheImageAlone)
{
    QimRgbaImage image = filledRgba(2, 2, {1, 1, 1, 1});
    uint32_t size = 0;
    DibPtr dib(static_cast<uint8_t*>(filledRgba(4, 4, {2, 2, 2, 2}).toDib(&size, nullptr)));
    // A size one byte short makes fromDib fail, and the 2 x 2 image keeps its size and pixels.
    EXPECT_FALSE(image.fromDib(dib.get(), size - 1));
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.pixel(1, 1), (QimRgba8{1, 1, 1, 1}));

    InternalErrorRecorder errors;
    EXPECT_FALSE(image.fromDib(nullptr, 0));
    EXPECT_TRUE(errors.saw(ids::fromDibNull));
}

TEST(QimImgT, UnconvertibleImagesReportInsteadOfConverting)
{
    InternalErrorRecorder errors;
    const QimRgbaImage empty;
    EXPECT_EQ(empty.toDib(nullptr, nullptr), nullptr);
    EXPECT_TRUE(errors.saw(ids::toDibNotAllocated));
    EXPECT_FALSE(empty.deepCopy().allocated());
    EXPECT_TRUE(errors.saw(ids::deepCopyNotAllocated));
    const QimRgbaImage rgba(2, 2);
    // toGrey on a four-channel image is reported rather than converted.
    EXPECT_FALSE(rgba.toGrey().allocated());
    EXPECT_TRUE(errors.saw(ids::toGreyChannels));

    QimRgbaImage threeChannels(2, 2);
    // Forcing the header to 3 channels makes toDib refuse the image.
    threeChannels.writableHeader().nChannels = 3;
    EXPECT_EQ(threeChannels.toDib(nullptr, nullptr), nullptr);
    EXPECT_TRUE(errors.saw(ids::toDibChannels));
}

TEST(QimImgT, ConversionsBetweenPixelTypes)
{
    QimRgbaImage rgba(3, 1);
    rgba.setPixel(0, 0, {255, 255, 255, 0});
    rgba.setPixel(1, 0, {100, 0, 0, 0});   // 21.3 -> 21
    rgba.setPixel(2, 0, {0, 100, 100, 0}); // 71.5 + 7.2 = 78.7 -> 79
    QimGreyImage grey(3, 1);
    // Alpha plays no part in the grey level, so the white pixel with alpha 0 still becomes 255.
    qimConvert(rgba, grey);
    EXPECT_EQ(grey.pixel(0, 0), 255);
    EXPECT_EQ(grey.pixel(1, 0), 21);
    EXPECT_EQ(grey.pixel(2, 0), 79);

    QimRgbaImage back(3, 1);
    // Grey back to RGBA copies the level into red, green and blue and sets alpha 255.
    qimConvert(grey, back);
    EXPECT_EQ(back.pixel(1, 0), (QimRgba8{21, 21, 21, 255}));

    InternalErrorRecorder errors;
    QimGreyImage small(2, 1, 7.0);
    qimConvert(rgba, small);
    EXPECT_TRUE(errors.saw(ids::convertWidth));
    EXPECT_EQ(small.pixel(1, 0), 7) << "a size mismatch writes nothing";
}

TEST(QimImgT, DeepCopyCopyPixelsAndMagnify)
{
    QimRgbaImage image(2, 1);
    image.setPixel(0, 0, {1, 0, 0, 255});
    image.setPixel(1, 0, {2, 0, 0, 255});
    const QimRgbaImage copy = image.deepCopy();
    EXPECT_FALSE(copy.sharesPixelsWith(image));
    EXPECT_EQ(copy.pixel(1, 0), image.pixel(1, 0));

    // Each pixel becomes a 3 x 3 block, so (2, 2) comes from source (0, 0) and (3, 0) from source
    // (1, 0).
    const QimRgbaImage large = image.magnify(3);
    ASSERT_EQ(large.width(), 6);
    ASSERT_EQ(large.height(), 3);
    EXPECT_EQ(large.pixel(2, 2).r, 1);
    EXPECT_EQ(large.pixel(3, 0).r, 2);

    InternalErrorRecorder errors;
    EXPECT_FALSE(image.magnify(0).allocated());
    EXPECT_TRUE(errors.saw(ids::magnifyFactor));

    QimRgbaImage small(2, 2, 1.0);
    // A 3 x 3 source for a 2 x 2 target reports both dimensions and copies nothing.
    small.copyPixels(QimRgbaImage(3, 3, 2.0));
    EXPECT_TRUE(errors.saw(ids::copyPixelsWidth));
    EXPECT_TRUE(errors.saw(ids::copyPixelsHeight));
    EXPECT_EQ(small.pixel(1, 1), (QimRgba8{1, 1, 1, 1})) << "pixels of another size are not copied";
}

} // namespace
