/*
 * Checks the JPEG codec's encode and decode pair. A padded RGBA gradient is encoded with
 * jpegEncodeRgba, decoded with jpegDecode, and must come back at its size with close colours. The
 * encoded bytes are walked segment by segment to check the frame header. A one-channel stream
 * written with libjpeg directly must decode to three equal channels. Noise shows that the
 * encoder's output can grow past width x height x 3 bytes. Truncated, garbage and malformed inputs
 * must make both calls return false. Picture supplies the sources, and view() only points into its
 * bytes, so the Picture must outlive each call.
 */
#include "platform/jpeg/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

using platform::JpegRgbaView;
using platform::JpegRgbImage;

// A smooth RGBA gradient with padded rows, alpha varying (it must be ignored).
struct Picture {
    int width;
    int height;
    // Each row carries eight bytes of padding past its pixels, so the encoder has to follow the
    // stride: a width of 37 gives 156 bytes per row instead of 148.
    size_t stride;
    std::vector<unsigned char> bytes;
    Picture(int w, int h) : width(w), height(h), stride(size_t(w) * 4 + 8), bytes(stride * size_t(h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &bytes[size_t(y) * stride + 4 * size_t(x)];
                // Red rises across the row and green down the rows; for w = 37, x = 36 gives 36 *
                // 255 / 37 = 248.
                p[0] = static_cast<unsigned char>(x * 255 / w);
                p[1] = static_cast<unsigned char>(y * 255 / h);
                p[2] = 128;
                // Only the first three channels are compared after the round trip, so any use of
                // this varying alpha would show up as colour error.
                p[3] = static_cast<unsigned char>(x + y);
            }
    }
    // The braced order is data, width, height, stride, the same order the last test uses when it
    // builds malformed views by hand.
    JpegRgbaView view() const { return {bytes.data(), width, height, stride}; }
};

TEST(JpegCodec, RoundTripKeepsSizeAndColoursWithinTolerance)
{
    const Picture picture(37, 21);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 95, encoded));
    ASSERT_GT(encoded.size(), 4u);
    // Every JPEG stream opens with the SOI marker FF D8.
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[1], 0xD8);
    JpegRgbImage decoded;
    ASSERT_TRUE(platform::jpegDecode(encoded.data(), encoded.size(), decoded));
    ASSERT_EQ(decoded.width, 37);
    ASSERT_EQ(decoded.height, 21);
    // Lossy at quality 95: each channel within 12 levels of the source.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(decoded.rgb[(size_t(y) * 37 + x) * 3 + c],
                            picture.bytes[size_t(y) * picture.stride + 4 * x + c], 12)
                    << "at " << x << "," << y << " channel " << c;
}

// The frame header (SOF) of an encoded stream: the bytes after its length field, or
// null. Fails the test on a frame type other than baseline.
const unsigned char* baselineFrame(const std::vector<unsigned char>& jpeg)
{
    // Starts past the two-byte SOI. Each segment is FF, a marker byte, then a big-endian length
    // that counts its own two bytes but not the marker.
    size_t at = 2;
    // Stops on a byte other than FF, or when fewer than four bytes remain, and then returns null.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned marker = jpeg[at + 1];
        // C1 to CF are the other frame types, apart from C4, C8 and CC, which are left out of the
        // check.
        if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            ADD_FAILURE() << "frame marker " << std::hex << marker << " is not baseline";
        if (marker == 0xC0)
            return &jpeg[at + 4];
        // Skips the segment: an APP0 with length 00 10 moves `at` from 2 to 2 + 2 + 16 = 20.
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return nullptr;
}

TEST(JpegCodec, WritesBaselineJfifWithFullResolutionChroma)
{
    const Picture picture(16, 8);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 95, encoded));
    ASSERT_GT(encoded.size(), 10u);
    // "JFIF" starts at offset 6, after the SOI (2 bytes), the APP0 marker (2) and its length (2).
    EXPECT_EQ(std::string(encoded.begin() + 6, encoded.begin() + 10), "JFIF");
    const unsigned char* frame = baselineFrame(encoded);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ((frame[1] << 8) | frame[2], 8) << "height";
    EXPECT_EQ((frame[3] << 8) | frame[4], 16) << "width";
    ASSERT_EQ(frame[5], 3) << "three components (YCbCr)";
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(frame[6 + 3 * c + 1], 0x11) << "component " << c << " is not subsampled";
}

TEST(JpegCodec, DecodesGreyPicturesAsEqualChannels)
{
    // A 3 x 2 grey JPEG written with libjpeg itself: rows 0, 128, 255 and 255, 128, 0.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* stream = nullptr;
    unsigned long streamSize = 0;
    // libjpeg allocates the stream and fills in these two variables. The buffer is copied into
    // `grey` and then released with free.
    jpeg_mem_dest(&cinfo, &stream, &streamSize);
    cinfo.image_width = 3;
    cinfo.image_height = 2;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so that field has to be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char rows[2][3] = {{0, 128, 255}, {255, 128, 0}};
    for (auto& row : rows) {
        JSAMPROW line = row;
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::vector<unsigned char> grey(stream, stream + streamSize);
    std::free(stream);

    JpegRgbImage decoded;
    ASSERT_TRUE(platform::jpegDecode(grey.data(), grey.size(), decoded));
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const unsigned char* p = &decoded.rgb[(size_t(y) * 3 + x) * 3];
            // Quality 100 keeps each grey level within 4 of its source.
            EXPECT_NEAR(p[0], rows[y][x], 4) << x << "," << y;
            EXPECT_EQ(p[1], p[0]) << x << "," << y;
            EXPECT_EQ(p[2], p[0]) << x << "," << y;
        }
}

TEST(JpegCodec, GrowsItsOutputPastTheFirstGuess)
{
    // Noise at quality 100 takes more bytes than width x height x 3.
    Picture picture(8, 8);
    // The seed is fixed and printed so that a failing run can be repeated.
    unsigned seed = 12345;
    std::printf("noise seed %u\n", seed);
    std::srand(seed);
    // Padding and alpha bytes get noise as well; only the three colour channels of each pixel
    // reach the encoder.
    for (auto& b : picture.bytes)
        b = static_cast<unsigned char>(std::rand());
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 100, encoded));
    // 8 * 8 * 3 = 192 bytes, the size the test name calls the first guess.
    EXPECT_GT(encoded.size(), size_t(8 * 8 * 3));
    JpegRgbImage decoded;
    EXPECT_TRUE(platform::jpegDecode(encoded.data(), encoded.size(), decoded));
}

TEST(JpegCodec, BadInputFailsInsteadOfAborting)
{
    const Picture picture(16, 16);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 75, encoded));

    JpegRgbImage decoded;
    // A sentinel: any write into `decoded` by a failing call would change it.
    decoded.width = 99;
    // Half the stream ends partway through the coded data.
    const std::vector<unsigned char> truncated(encoded.begin(), encoded.begin() + long(encoded.size() / 2));
    EXPECT_FALSE(platform::jpegDecode(truncated.data(), truncated.size(), decoded));
    const std::vector<unsigned char> garbage(100, 0x42);
    EXPECT_FALSE(platform::jpegDecode(garbage.data(), garbage.size(), decoded));
    EXPECT_FALSE(platform::jpegDecode(nullptr, 0, decoded));
    EXPECT_EQ(decoded.width, 99) << "a failed decode leaves the output alone";

    // A zero width must fail, and it also empties `encoded`, which still held the earlier stream.
    EXPECT_FALSE(platform::jpegEncodeRgba({picture.bytes.data(), 0, 16, picture.stride}, 75, encoded));
    EXPECT_TRUE(encoded.empty());
    // A stride of 16 is below 4 x 16 = 64, the bytes that one row of pixels needs.
    EXPECT_FALSE(platform::jpegEncodeRgba({picture.bytes.data(), 16, 16, 16}, 75, encoded)) << "stride below 4 x width";
}

} // namespace
