// The fade image brought to the detail texture's side.

#include "ravelfit/api/QmoFitResult.h"

#include <gtest/gtest.h>

TEST(QmoFadeForSide, DividingSidesAreEnlargedOthersResampledToTheSide)
{
    QimImgT<unsigned char> fade(4, 4);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            fade.at(x, y) = static_cast<unsigned char>(10 * x + 100 * (y / 2));
    const struct {
        unsigned side;
        unsigned x, y;
        unsigned char value;
    } cases[] = {
        {8, 0, 0, 0}, {8, 7, 7, 130}, {8, 2, 1, 10}, // enlarged by 2
        {6, 5, 5, 130}, {6, 2, 0, 10}, {6, 3, 3, 120}, // 4 does not divide 6: nearest pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const QimImgT<unsigned char> out = qmoFadeForSide(fade, c.side);
        ASSERT_EQ(out.width(), c.side);
        ASSERT_EQ(out.height(), c.side);
        EXPECT_EQ(out.at(c.x, c.y), c.value) << c.x << ", " << c.y;
    }
}
