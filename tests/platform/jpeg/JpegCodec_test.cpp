#include "platform/jpeg/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using platform::JpegRgbaView;
using platform::JpegRgbImage;

// A smooth RGBA gradient with padded rows, alpha varying (it must be ignored).
struct Picture {
    int width;
    int height;
    size_t stride;
    std::vector<unsigned char> bytes;
    Picture(int w, int h) : width(w), height(h), stride(size_t(w) * 4 + 8), bytes(stride * size_t(h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &bytes[size_t(y) * stride + 4 * size_t(x)];
                p[0] = static_cast<unsigned char>(x * 255 / w);
                p[1] = static_cast<unsigned char>(y * 255 / h);
                p[2] = 128;
                p[3] = static_cast<unsigned char>(x + y);
            }
    }
    JpegRgbaView view() const { return {bytes.data(), width, height, stride}; }
};

TEST(JpegCodec, RoundTripKeepsSizeAndColoursWithinTolerance)
{
    const Picture picture(37, 21);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 95, encoded));
    ASSERT_GT(encoded.size(), 4u);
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
                ASSERT_NEAR(decoded.rgb[(size_t(y) * 37 + x) * 3 + c], picture.bytes[size_t(y) * picture.stride + 4 * x + c], 12)
                    << "at " << x << "," << y << " channel " << c;
}

TEST(JpegCodec, GrowsItsOutputPastTheFirstGuess)
{
    // Noise at quality 100 takes more bytes than width x height x 3.
    Picture picture(8, 8);
    unsigned seed = 12345;
    std::printf("noise seed %u\n", seed);
    std::srand(seed);
    for (auto& b : picture.bytes)
        b = static_cast<unsigned char>(std::rand());
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(platform::jpegEncodeRgba(picture.view(), 100, encoded));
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
    decoded.width = 99;
    const std::vector<unsigned char> truncated(encoded.begin(), encoded.begin() + long(encoded.size() / 2));
    EXPECT_FALSE(platform::jpegDecode(truncated.data(), truncated.size(), decoded));
    const std::vector<unsigned char> garbage(100, 0x42);
    EXPECT_FALSE(platform::jpegDecode(garbage.data(), garbage.size(), decoded));
    EXPECT_FALSE(platform::jpegDecode(nullptr, 0, decoded));
    EXPECT_EQ(decoded.width, 99) << "a failed decode leaves the output alone";

    EXPECT_FALSE(platform::jpegEncodeRgba({picture.bytes.data(), 0, 16, picture.stride}, 75, encoded));
    EXPECT_TRUE(encoded.empty());
    EXPECT_FALSE(platform::jpegEncodeRgba({picture.bytes.data(), 16, 16, 16}, 75, encoded)) << "stride below 4 x width";
}

}  // namespace
