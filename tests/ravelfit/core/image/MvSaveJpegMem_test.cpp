/*
 * Encodes RGBA byte images with mvSaveJpegMem and checks the bytes directly and through libjpeg's
 * own decoder. The output must be a baseline JFIF file with three components and 4:2:0 sampling
 * that decodes close to the source. It also checks that alpha and any earlier contents of the
 * output vector make no difference, that quality is clamped to 1..100, and that an empty image
 * returns false.
 */
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include "ImageTestUtil.h"
#include "JpegTestDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

ImageB gradient(unsigned width, unsigned height, unsigned char alpha)
{
    return makeImage<PixelB>(width, height, [=](unsigned c, unsigned r) {
        // Red and green stay below 255 and blue below 127; for width 64 the last column gives 63 *
        // 255 / 64 = 251.
        return PixelB{static_cast<unsigned char>(c * 255 / width), static_cast<unsigned char>(r * 255 / height),
                      static_cast<unsigned char>((c + r) * 127 / (width + height)), alpha};
    });
}

std::vector<unsigned char> encode(const ImageB& img, int quality)
{
    std::vector<unsigned char> out;
    EXPECT_TRUE(mvSaveJpegMem(img, out, quality));
    return out;
}

TEST(MvSaveJpegMem, OnePixelIsACompleteJfifFile)
{
    // A single pixel with alpha 0 must still give a whole file: FF D8 at the start, FF D9 at the
    // end, and "JFIF" at bytes 6 to 9.
    const std::vector<unsigned char> out = encode(makeImage<PixelB>(1, 1, {PixelB{200, 100, 50, 0}}), 95);
    ASSERT_GE(out.size(), 11u);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xD8);
    EXPECT_EQ(out[out.size() - 2], 0xFF);
    EXPECT_EQ(out[out.size() - 1], 0xD9);
    EXPECT_EQ(std::string(out.begin() + 6, out.begin() + 10), "JFIF");
}

TEST(MvSaveJpegMem, DecodesBackAsBaselineYCbCr420WithinTolerance)
{
    // A fixed seed makes the noise the same on each run, and the seed is printed in the trace.
    const unsigned seed = 52;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    // A gradient fits in one output block; noise needs several, so both destination paths run.
    // The noise is grey, so halving the chroma resolution loses nothing of it.
    const ImageB noise = makeImage<PixelB>(256, 192, [&](unsigned, unsigned) {
        const auto v = static_cast<unsigned char>(byte(rng));
        return PixelB{v, v, v, 255};
    });
    const struct {
        const char* what;
        ImageB img;
        double meanError;
    } cases[] = {{"gradient", gradient(64, 48, 255), 2.0}, {"noise", noise, 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << ", seed " << seed);
        const std::vector<unsigned char> out = encode(c.img, 95);
        const Decoded d = decode(out);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.width, c.img.width());
        ASSERT_EQ(d.height, c.img.height());
        EXPECT_EQ(d.components, 3);
        EXPECT_TRUE(d.jfif);
        EXPECT_FALSE(d.adobe);
        EXPECT_FALSE(d.progressive);
        // Luma sampled 2 x 2 against chroma 1 x 1 is 4:2:0; only the chroma factors named here are
        // checked.
        EXPECT_EQ(d.sampling[0][0], 2);
        EXPECT_EQ(d.sampling[0][1], 2);
        EXPECT_EQ(d.sampling[1][0], 1);
        EXPECT_EQ(d.sampling[2][1], 1);

        double error = 0.0;
        for (std::size_t i = 0; i < c.img.pixelCount(); ++i)
            for (unsigned k = 0; k < 3; ++k)
                error += std::abs(int(c.img.data()[i][k]) - int(d.rgb[i * 3 + k]));
        // This is the mean absolute difference per colour channel. For the 64 x 48 gradient there
        // are 9216 values, so their summed error must stay below 18432.
        EXPECT_LT(error / (c.img.pixelCount() * 3), c.meanError);
    }
}

TEST(MvSaveJpegMem, AlphaAndEarlierContentOfOutHaveNoInfluence)
{
    const std::vector<unsigned char> opaque = encode(gradient(40, 30, 255), 90);
    const std::vector<unsigned char> clear = encode(gradient(40, 30, 0), 90);
    // Alpha 255 and alpha 0 must give identical bytes.
    EXPECT_EQ(opaque, clear);

    // The vector is filled with 5000 bytes beforehand. The output must replace them entirely, not
    // append to them or leave any behind.
    std::vector<unsigned char> reused(5000, 0xAB);
    ASSERT_TRUE(mvSaveJpegMem(gradient(40, 30, 255), reused, 90));
    EXPECT_EQ(opaque, reused);
}

TEST(MvSaveJpegMem, QualityIsClampedToOneToHundred)
{
    const ImageB img = gradient(32, 32, 255);
    // Zero and negative quality act as 1, and values above 100 act as 100. 50 and 100 must differ,
    // which shows that quality is actually used.
    EXPECT_EQ(encode(img, 0), encode(img, 1));
    EXPECT_EQ(encode(img, -20), encode(img, 1));
    EXPECT_EQ(encode(img, 250), encode(img, 100));
    EXPECT_NE(encode(img, 50), encode(img, 100));
}

TEST(MvSaveJpegMem, EmptyImageIsAnEncoderError)
{
    std::vector<unsigned char> out{1, 2, 3};
    // Only the false return is checked; what out holds afterwards is not.
    EXPECT_FALSE(mvSaveJpegMem(ImageB(), out, 95));
}

} // namespace
