/*
 * Checks the trackbar helpers with tables of cases: values to positions and back for a
 * MorvaneTrackbarScale, typed text read into a clamped float, and values formatted into wide text.
 */
#include "plastiq/layout/TrackbarScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(TrackbarScaleTest, PositionsRoundHalfUpAndStayInRange)
{
    // 100 positions a unit, held to -1000..1000: 0.125 is 12.5 and rounds up to 13, -0.125 is
    // -12.5 and rounds up to -12, and 15 gives 1500, held at 1000.
    const MorvaneTrackbarScale sliders{100.0, -1000, 1000};
    struct Case {
        double value;
        int position;
    };
    const Case cases[] = {
        {0.125, 13},  {-0.125, -12},  {0.0, 0},      {0.004, 0},   {-0.005, 0},
        {15.0, 1000}, {-10.5, -1000}, {9.996, 1000}, {1e30, 1000}, {-1e30, -1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morvanePositionOfValue(c.value, sliders), c.position) << c.value;
    // NaN lands on the low end, infinity on the high end.
    EXPECT_EQ(morvanePositionOfValue(std::numeric_limits<double>::quiet_NaN(), sliders), -1000);
    EXPECT_EQ(morvanePositionOfValue(std::numeric_limits<double>::infinity(), sliders), 1000);
    EXPECT_DOUBLE_EQ(morvaneValueOfPosition(-12, sliders), -0.12);
    EXPECT_DOUBLE_EQ(morvaneValueOfPosition(13, {10.0, -40, 40}), 1.3);
}

TEST(TrackbarScaleTest, TypedTextIsReadCheckedAndHeldToTheRange)
{
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Leading spaces and trailing letters are allowed and out-of-range numbers are clamped, yet
    // text with no number, infinities, NaN and 1e38 or beyond give nothing.
    const Case cases[] = {
        {"2.5", 2.5f},   {"  -3", -3.0f}, {"15", 10.0f}, {"-15", -10.0f}, {"7abc", 7.0f},
        {"1e30", 10.0f}, {"abc", {}},     {"", {}},      {"1e38", {}},    {"-1e38", {}},
        {"inf", {}},     {"-INF", {}},    {"nan", {}},   {"1e400", {}},   {".5", 0.5f},
    };
    for (const Case& c : cases) {
        const std::optional<float> typed = morvaneTypedValue(c.text, -10.0f, 10.0f);
        ASSERT_EQ(typed.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (typed) {
            EXPECT_EQ(*typed, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(TrackbarScaleTest, ValuesShowAsTheirFormatSaysAndZeroHasNoSign)
{
    struct Case {
        const char* format;
        double value;
        const wchar_t* text;
    };
    // A value that prints as zero loses its minus sign, so -0.004 gives 0.00, while -0.005001
    // still rounds to -0.01.
    const Case cases[] = {
        {"%.2f", -0.004, L"0.00"}, {"%.2f", -0.0, L"0.00"},      {"%.2f", -0.005001, L"-0.01"},
        {"%.2f", 0.004, L"0.00"},  {"%.2f", -180.0, L"-180.00"}, {"%.1f", -0.04, L"0.0"},
        {"%.0f", -0.4, L"0"},      {"%.2f", -10.0, L"-10.00"},   {"%.2f", 1.25, L"1.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morvaneValueText(c.format, c.value), c.text) << c.format << " " << c.value;
}
