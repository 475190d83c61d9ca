/*
 * These tests check how morvaneImageTarget combines a typed name and a save-dialog filter index
 * into a path and a format. They also check that morvaneWriteImage writes each format so
 * qimLoadImage can read it back, and that it reports a failed write.
 */
#include "plastiq/shell/MorvaneImageTarget.h"

#include "plastiq/image/QimImageFile.h"

#include <gtest/gtest.h>

namespace {

struct TargetCase {
    const char* typed;
    int filterIndex;
    const char* path;
    MorvaneImageFormat format;
};

TEST(MorvaneImageTarget, TheNameDecidesTheFormatAndTheFilterOnlyFillsAMissingExtension)
{
    // A known extension in the name wins whatever its case or the filter. Otherwise filters 1 to 4
    // append .bmp, .jpg, .tga or .tif, and filter 0 gives .bmp. An unknown suffix such as ".v2" is
    // kept and extended, and a dot in a folder name does not count.
    const TargetCase cases[] = {
        {"C:\\out\\face", 1, "C:\\out\\face.bmp", MorvaneImageFormat::Bmp},
        {"C:\\out\\face", 2, "C:\\out\\face.jpg", MorvaneImageFormat::Jpeg},
        {"C:\\out\\face", 3, "C:\\out\\face.tga", MorvaneImageFormat::Tga},
        {"C:\\out\\face", 4, "C:\\out\\face.tif", MorvaneImageFormat::Tiff},
        {"C:\\out\\face.bmp", 2, "C:\\out\\face.bmp", MorvaneImageFormat::Bmp},
        {"C:\\out\\face.JPEG", 1, "C:\\out\\face.JPEG", MorvaneImageFormat::Jpeg},
        {"face.tiff", 3, "face.tiff", MorvaneImageFormat::Tiff},
        {"face.Tga", 4, "face.Tga", MorvaneImageFormat::Tga},
        {"face.v2", 2, "face.v2.jpg", MorvaneImageFormat::Jpeg},
        {"C:\\my.pictures\\face", 4, "C:\\my.pictures\\face.tif", MorvaneImageFormat::Tiff},
        {"face", 0, "face.bmp", MorvaneImageFormat::Bmp},
    };
    for (const TargetCase& c : cases) {
        const MorvaneImageTarget target = morvaneImageTarget(c.typed, c.filterIndex);
        EXPECT_EQ(target.path, c.path) << c.typed << " " << c.filterIndex;
        EXPECT_EQ(target.format, c.format) << c.typed << " " << c.filterIndex;
    }
}

TEST(MorvaneImageTarget, EachFormatIsWrittenAsItsReaderExpectsAndAFailedWriteIsReported)
{
    // This is an 8 by 4 gradient, fully opaque, so a lost alpha channel shows in the last pixel.
    QimRgbaImage image(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, {uint8_t(30 * x), uint8_t(60 * y), 128, 255});
    for (const char* name : {"view.bmp", "view.jpg", "view.tga", "view.tif"}) {
        ASSERT_TRUE(morvaneWriteImage(morvaneImageTarget(name, 1), image)) << name;
        QimRgbaImage back;
        ASSERT_TRUE(qimLoadImage(name, back)) << name << " is not what its name says";
        EXPECT_EQ(back.width(), 8);
        EXPECT_EQ(back.pixel(7, 3).a, 255) << name;
    }
    // The folder does not exist, so the write fails and must report false.
    EXPECT_FALSE(morvaneWriteImage(morvaneImageTarget("no-such-folder\\view.bmp", 1), image));
}

} // namespace
