/*
 * Tests qanBuildMipMap. It fills a QimMipMapT chain with a copy of the image as level 0, and each
 * next level halves the size by averaging 2x2 blocks. Once the short side can no longer halve, the
 * remaining levels down to 1x1 are sized but left zero. Rebuilding into an existing chain reuses
 * its level objects.
 */
#include "plastiq/view/QanMipMapBuild.h"

#include <gtest/gtest.h>

TEST(QanMipMapBuild, HalvesUntilTheShortSideEndsThenKeepsLevelsBlank)
{
    // 8 x 2: levels 8x2, 4x1 (halved), then 2x1 and 1x1 left zero.
    QimRgbaImage image(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, QimRgba8{static_cast<unsigned char>(40 * (x % 2) + 10 * y), 100, 200, 255});
    QimMipMapT<QimRgba8> chain;
    qanBuildMipMap(image, chain);

    ASSERT_EQ(chain.levels.size(), 4u);
    const int sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chain.levels[static_cast<size_t>(i)].width(), sizes[i][0]) << i;
        EXPECT_EQ(chain.levels[static_cast<size_t>(i)].height(), sizes[i][1]) << i;
    }
    EXPECT_EQ(chain.levels[0].pixel(1, 1), image.pixel(1, 1));
    // (0 + 40 + 10 + 50) / 4 = 25
    EXPECT_EQ(chain.levels[1].pixel(0, 0), (QimRgba8{25, 100, 200, 255}));
    // A 4x1 level cannot be halved in height, so the levels after it stay all zero, alpha
    // included.
    EXPECT_EQ(chain.levels[2].pixel(1, 0), (QimRgba8{0, 0, 0, 0}));
    EXPECT_EQ(chain.levels[3].pixel(0, 0), (QimRgba8{0, 0, 0, 0}));

    // Level 0 is a copy: writing the image later does not reach the chain.
    image.setPixel(0, 0, QimRgba8{1, 2, 3, 4});
    EXPECT_NE(chain.levels[0].pixel(0, 0), image.pixel(0, 0));
}

TEST(QanMipMapBuild, ASquareChainEndsAtOnePixelOfTheMean)
{
    QimRgbaImage image(4, 4, 0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, QimRgba8{static_cast<unsigned char>(x < 2 ? 0 : 200), 8, 16, 255});
    QimMipMapT<QimRgba8> chain;
    qanBuildMipMap(image, chain);
    ASSERT_EQ(chain.levels.size(), 3u);
    // A left half of 0 and a right half of 200 average to 100 at 1x1.
    EXPECT_EQ(chain.levels[2].pixel(0, 0), (QimRgba8{100, 8, 16, 255}));

    // A new image of the same size refills the same chain.
    const QimRgbaImage* firstLevel1 = &chain.levels[1];
    qanBuildMipMap(QimRgbaImage(4, 4, 50.0), chain);
    // The same level address shows the rebuild wrote into the existing levels instead of making
    // new ones.
    EXPECT_EQ(&chain.levels[1], firstLevel1);
    // The fill value of 50 reaches every channel, alpha included.
    EXPECT_EQ(chain.levels[2].pixel(0, 0), (QimRgba8{50, 50, 50, 50}));
}
