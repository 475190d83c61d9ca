/*
 * Checks the generate page's trackbar table, how a synced channel follows a change, and which
 * group and targets each race tab picks.
 */
#include "plastiq/pages/GenerateControls.h"

#include <gtest/gtest.h>

TEST(GenerateControlsTest, TrackbarsMapValuesToTenthsOrYearsWithinTheirRanges)
{
    struct Case {
        int index;
        double value;
        int position;
    };
    // Gender 4.5 shows at 40, age 70 at 65, asymmetry 6 at 50.
    const Case cases[] = {
        {0, 4.5, 40}, {1, -1.04, -10}, {2, 70.0, 65}, {3, 14.4, 15},  {3, 39.5, 40}, {4, 0.25, 3},
        {5, -1.0, 0}, {6, 6.0, 50},    {7, 0.44, 4},  {8, -1.0, -10}, {11, 2.5, 20},
    };
    // Positions are tenths for most trackbars and years for indices 2 and 3, rounded half up and
    // held to each range: 0.25 gives 2.5 and so 3, and 14.4 rises to the lowest age, 15.
    for (const Case& c : cases) {
        const MorvaneGenerateTrackbar& trackbar = morvaneGenerateTrackbar(c.index);
        EXPECT_EQ(trackbar.id, generateFirstTrackbarId + c.index);
        EXPECT_EQ(morvanePositionOfValue(c.value, trackbar.scale), c.position) << "trackbar " << trackbar.id;
    }
    EXPECT_EQ(morvaneValueOfPosition(-25, morvaneGenerateTrackbar(0).scale), -2.5);
    EXPECT_EQ(morvaneValueOfPosition(33, morvaneGenerateTrackbar(2).scale), 33.0);
}

TEST(GenerateControlsTest, ASyncedChannelMovesByTheSameChangeButStaysInItsRange)
{
    const MorvaneTrackbarScale gender = morvaneGenerateTrackbar(1).scale;
    // The first value moves by the second minus the third and is held to the range: 1.0 + (2.0 -
    // 0.5) is 2.5, 3.5 + 1.5 is 5.0 and is held at 4.0, and age 60 + 10 is held at 65.
    EXPECT_FLOAT_EQ(morvaneSyncedValue(1.0f, 2.0f, 0.5f, gender), 2.5f);
    EXPECT_FLOAT_EQ(morvaneSyncedValue(3.5f, 2.0f, 0.5f, gender), 4.0f);
    EXPECT_FLOAT_EQ(morvaneSyncedValue(-3.0f, -4.0f, 0.0f, gender), -4.0f);
    const MorvaneTrackbarScale age = morvaneGenerateTrackbar(3).scale;
    EXPECT_FLOAT_EQ(morvaneSyncedValue(60.0f, 40.0f, 30.0f, age), 65.0f);
    EXPECT_FLOAT_EQ(morvaneSyncedValue(20.0f, 20.0f, 30.0f, age), 15.0f);
}

TEST(GenerateControlsTest, RaceTabsChooseAGroupAndFourTargets)
{
    struct Case {
        int tab;
        int group;
        std::array<int, 4> targets;
        unsigned title;
    };
    const Case cases[] = {
        {0, 0, {1, 4, 2, 3}, 21}, {1, 1, {0, 4, 2, 3}, 22}, {2, 4, {0, 1, 2, 3}, 23},
        {3, 2, {0, 1, 4, 3}, 24}, {4, 3, {0, 1, 4, 2}, 25},
    };
    // Each tab's targets are the four groups from 0 to 4 other than its own group, and its title
    // string is 21 plus the tab.
    for (const Case& c : cases) {
        const std::optional<MorvaneRaceTab> race = morvaneRaceTab(c.tab);
        ASSERT_TRUE(race.has_value());
        EXPECT_EQ(race->group, c.group);
        EXPECT_EQ(race->targets, c.targets);
        EXPECT_EQ(race->titleString, c.title);
    }
    EXPECT_FALSE(morvaneRaceTab(5).has_value());
    EXPECT_FALSE(morvaneRaceTab(-1).has_value());
    // Names: 59 All Races, 60 African, 61 European, 62 East Asian, 63 South Asian.
    const unsigned names[5] = {59, 60, 62, 63, 61};
    // Group numbers and name strings differ in order: group 2 names 62 and group 4 names 61.
    for (int group = 0; group < 5; ++group)
        EXPECT_EQ(morvaneGroupNameString(group), names[group]);
}
