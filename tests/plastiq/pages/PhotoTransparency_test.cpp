#include "plastiq/pages/PhotoTransparency.h"

#include <gtest/gtest.h>

TEST(PhotoTransparencyTest, TheTrackbarShowsTheOpacityTurnedRound)
{
    struct Case {
        double opacity;
        int position;
    };
    // The view starts with a photograph of opacity 0.4: transparency 0.6.
    const Case cases[] = {{1.0, 0}, {0.4f, 60}, {0.5, 50}, {0.0, 100}, {0.996, 0}, {0.004, 100}, {1.5, 0}, {-0.5, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(morvaneTransparencyPosition(c.opacity), c.position) << c.opacity;

    // Every position gives an opacity the view takes (0 to 1), and shows at that position again.
    EXPECT_EQ(morvaneOpacityAtTransparency(0), 1.0f);
    EXPECT_EQ(morvaneOpacityAtTransparency(100), 0.0f);
    EXPECT_EQ(morvaneOpacityAtTransparency(60), 0.4f);
    for (int position = 0; position <= 100; ++position) {
        const float opacity = morvaneOpacityAtTransparency(position);
        EXPECT_GE(opacity, 0.0f) << position;
        EXPECT_LE(opacity, 1.0f) << position;
        EXPECT_EQ(morvaneTransparencyPosition(opacity), position);
    }
}
