/*
 * Checks how each camera row maps values to trackbar positions and back, how yaw and pitch convert
 * to degrees, and the ranges typed camera values are held to.
 */
#include "plastiq/pages/CameraRows.h"
#include "plastiq/layout/TrackbarScale.h"

#include <gtest/gtest.h>

TEST(CameraRowsTest, ValuesMapToTrackbarPositionsAndBack)
{
    struct Case {
        int row;
        double shown;
        int position;
        double back;
    };
    // Field of view goes in tenths, held to at most 600, so 75 reads back as 60; distance goes at
    // 20 a unit within 20..200; scale puts 0.1, 1 and 10 at 0, 100 and 200; yaw and pitch go in
    // whole degrees, held to ±180 and ±90.
    const Case cases[] = {
        {cameraFov, 17.0, 170, 17.0},   {cameraFov, 75.0, 600, 60.0},   {cameraFov, 0.1, 1, 0.1},
        {cameraDistance, 3.0, 60, 3.0}, {cameraDistance, 0.5, 20, 1.0}, {cameraDistance, 50.0, 200, 10.0},
        {cameraScale, 1.0, 100, 1.0},   {cameraScale, 0.1, 0, 0.1},     {cameraScale, 10.0, 200, 10.0},
        {cameraScale, 1e-4, 0, 0.1},    {cameraYaw, 20.05, 20, 20.0},   {cameraYaw, -20.9, -20, -20.0},
        {cameraYaw, 400.0, 180, 180.0}, {cameraPitch, 0.0008, 0, 0.0},  {cameraPitch, -95.0, -90, -90.0},
    };
    for (const Case& c : cases) {
        const int position = morvaneCameraPosition(c.row, c.shown);
        EXPECT_EQ(position, c.position) << "row " << c.row << " value " << c.shown;
        EXPECT_NEAR(morvaneCameraValueOfPosition(c.row, position), c.back, 1e-9) << "row " << c.row;
    }
}

TEST(CameraRowsTest, TheDefaultViewShowsYawTwentyAndPitchZero)
{
    // 0.35 radians is 20.05 degrees; an elevation of 0.2 shows as pitch 0, and with the next case
    // pitch grows as elevation falls.
    EXPECT_NEAR(morvaneYawDegrees(0.35f), 20.05, 0.005);
    EXPECT_NEAR(morvanePitchDegrees(0.2f), 0.0, 0.005);
    // A pitch of 90 is an elevation of -78.54 degrees.
    EXPECT_NEAR(morvanePitchDegrees(-78.54f * 3.14159f / 180.0f), 90.0, 0.01);
}

TEST(CameraRowsTest, TypedValuesAreHeldToRangesThatKeepTheViewUsable)
{
    const MorvaneCameraRowTraits& fov = morvaneCameraRowTraits(cameraFov);
    EXPECT_GT(fov.low, 0.0f);
    EXPECT_EQ(morvaneTypedValue("0", fov.low, fov.high), fov.low);
    // Typing allows a field of view up to 90, beyond the 60 the trackbar reaches.
    EXPECT_EQ(morvaneTypedValue("100", fov.low, fov.high), 90.0f);
    EXPECT_EQ(morvaneTypedValue("75", fov.low, fov.high), 75.0f);
    const MorvaneCameraRowTraits& distance = morvaneCameraRowTraits(cameraDistance);
    EXPECT_FALSE(morvaneTypedValue("far", distance.low, distance.high).has_value());
    const MorvaneCameraRowTraits& yaw = morvaneCameraRowTraits(cameraYaw);
    EXPECT_EQ(morvaneTypedValue("1e30", yaw.low, yaw.high), 180.0f);
    EXPECT_FALSE(morvaneTypedValue("1e38", yaw.low, yaw.high).has_value());
}
