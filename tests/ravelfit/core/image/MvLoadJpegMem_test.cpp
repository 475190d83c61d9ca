/*
 * Checks mvIsJfifMem on short byte strings, then checks that mvLoadJpegMem decodes a JPEG from
 * mvSaveJpegMem into RGBA. The result must be byte for byte what libjpeg's own decoder gives, with
 * alpha 255. Five kinds of broken input, all starting from the same encoded sample, must return
 * false and leave the target image as it was.
 */
#include "ravelfit/core/image/MvLoadJpegMem.h"

#include "ImageTestUtil.h"
#include "JpegTestDecoder.h"
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> encodedSample()
{
    // At 37 x 21 neither side is a multiple of 8 or 16. c * r passes 255 and wraps modulo 256. The
    // source alpha of 9 is dropped by the encoder.
    const ImageB img = makeImage<PixelB>(37, 21, [](unsigned c, unsigned r) {
        return PixelB{static_cast<unsigned char>(c * 6), static_cast<unsigned char>(r * 12),
                      static_cast<unsigned char>(c * r), 9};
    });
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(mvSaveJpegMem(img, bytes, 80));
    return bytes;
}

TEST(MvIsJfifMem, NeedsElevenBytesWithTheTagAtSix)
{
    // Ten bytes end just after the tag, so this string alone is one byte short of the eleven the
    // check needs.
    const std::string tagged("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    const struct {
        std::string bytes;
        bool jfif;
    } cases[] = {{tagged, false},
                 {tagged + '\0', true},
                 {std::string("\xFF\xD8\xFF\xE1\x00\x10"
                              "Exif\0\0",
                              12),
                  false},
                 {"", false}};
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(mvIsJfifMem(data, c.bytes.size()), c.jfif) << c.bytes.size() << " bytes";
    }
    // A null pointer is refused even when a size is given.
    EXPECT_FALSE(mvIsJfifMem(nullptr, 20));
}

TEST(MvLoadJpegMem, DecodesAsTheReferenceDecoderWithOpaqueAlpha)
{
    const std::vector<unsigned char> bytes = encodedSample();
    const Decoded reference = decode(bytes);
    ASSERT_TRUE(reference.ok);
    // The image starts at 2 x 2, so the load must resize it to the decoded sides.
    ImageB img(2, 2);
    ASSERT_TRUE(mvLoadJpegMem(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.width(), reference.width);
    ASSERT_EQ(img.height(), reference.height);
    for (std::size_t i = 0; i < img.pixelCount(); ++i) {
        const unsigned char* rgb = &reference.rgb[i * 3];
        // Colour must equal the reference exactly, and alpha is always 255 whatever the source
        // had.
        ASSERT_EQ(img.data()[i], (PixelB{rgb[0], rgb[1], rgb[2], 255})) << "pixel " << i;
    }
}

TEST(MvLoadJpegMem, CutShortOrGarbageFailsAndKeepsTheImage)
{
    const std::vector<unsigned char> bytes = encodedSample();
    // Garbage keeps the FF D8 start bytes, so failure must come from the content after them.
    std::vector<unsigned char> garbage(bytes.size(), 0x5A);
    garbage[0] = 0xFF;
    garbage[1] = 0xD8;
    const struct {
        const char* what;
        std::size_t size;
        const unsigned char* data;
    } cases[] = {{"empty", 0, bytes.data()},
                 {"signature only", 2, bytes.data()},
                 {"headers only", bytes.size() / 4, bytes.data()},
                 {"last bytes missing", bytes.size() - 3, bytes.data()},
                 {"garbage after the signature", garbage.size(), garbage.data()}};
    for (const auto& c : cases) {
        // Each case starts from the same 1 x 1 pixel so that any write on failure would show.
        ImageB img(1, 1, PixelB{1, 2, 3, 4});
        EXPECT_FALSE(mvLoadJpegMem(c.data, c.size, img)) << c.what;
        EXPECT_TRUE(imagesEqual(ImageB(1, 1, PixelB{1, 2, 3, 4}), img)) << c.what;
    }
}

} // namespace
