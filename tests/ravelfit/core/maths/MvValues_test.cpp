#include "ravelfit/core/maths/MvBounds.h"
#include "ravelfit/core/maths/MvNumeric.h"
#include "ravelfit/core/maths/MvValidVal.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Tests MvValidVal in its two forms. Doubles and unsigned ints mark "unset" with a reserved value.
// Function pointers keep a separate flag and fail with a different error id. The file also covers
// MvBounds boxes for points, doubles and matrices, and MvNumeric constants, byte clamps and short
// float text.
TEST(MvValidVal, SentinelAndFlaggedForms)
{
    MvValidVal<double> step;
    EXPECT_FALSE(step.valid());
    step = 0.5;
    EXPECT_EQ(step.val(), 0.5);
    // For doubles, DBL_MAX is the reserved value, so assigning it makes the value unset again,
    // while NaN counts as set.
    step = DBL_MAX;
    EXPECT_FALSE(step.valid());
    expectInternalError([&] { step.val(); }, mvid::validValSentinelUnset);
    step = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(step.valid());
    EXPECT_TRUE(std::isnan(step.val()));

    // For uint32, 4294967295 is the reserved value, and 0 is an ordinary value.
    MvValidVal<std::uint32_t> link = 4294967295u;
    EXPECT_FALSE(link.valid());
    link = 0u;
    EXPECT_EQ(link.val(), 0u);

    MvValidVal<int (*)(int)> callback;
    EXPECT_FALSE(callback.valid());
    expectInternalError([&] { callback.val(); }, mvid::validValFlaggedUnset);

    const MvValidPair pair;
    EXPECT_FALSE(pair.first.valid() || pair.second.valid());
}

TEST(MvBounds, PointsAndNumbers)
{
    const MvMat2f box = mvBounds({MvVec2f(1, 5), MvVec2f(3, -2), MvVec2f(2, 7)});
    // Row 0 of the box is the x range and row 1 the y range.
    EXPECT_EQ(box(0, 0), 1.0f);
    EXPECT_EQ(box(0, 1), 3.0f);
    EXPECT_EQ(box(1, 0), -2.0f);
    EXPECT_EQ(box(1, 1), 7.0f);
    const MvMat2f one = mvBounds({MvVec2f(4, 6)});
    EXPECT_EQ(one(0, 1), 4.0f);
    EXPECT_EQ(one(1, 0), 6.0f);
    const MvMat2f triangle = mvBounds(MvVec2f(1, 5), MvVec2f(3, -2), MvVec2f(2, 7));
    EXPECT_EQ(triangle(1, 1), 7.0f);
    expectInternalError([] { mvBounds(std::vector<MvVec2f>()); }, mvid::boundsEmptyPoints);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const MvMat2f withNaN = mvBounds({MvVec2f(1, 1), MvVec2f(nan, 2)});
    // The NaN x does not replace the minimum of 1.
    EXPECT_EQ(withNaN(0, 0), 1.0f);

    const MvVec2d range = mvBounds(std::vector<double>{4, -1, 9});
    EXPECT_EQ(range.m[0], -1.0);
    EXPECT_EQ(range.m[1], 9.0);
    expectInternalError([] { mvBounds(std::vector<double>()); }, mvid::boundsEmptyDoubles);
    MvMatrixV<double> M(2, 2);
    M(1, 0) = -3;
    EXPECT_EQ(mvBounds(M).m[0], -3.0);
    EXPECT_TRUE(mvInHalfOpen(2, 2, 3));
    // The interval includes 2 but not 3.
    EXPECT_FALSE(mvInHalfOpen(3, 2, 3));
}

TEST(MvNumeric, ConstantsClampsAndShortText)
{
    EXPECT_EQ(mvFloatEpsilon(), std::numeric_limits<float>::epsilon());
    EXPECT_EQ(mvDoubleEpsilon(), std::numeric_limits<double>::epsilon());
    EXPECT_EQ(mvStepFloor(), 100 * std::numeric_limits<double>::epsilon());
    EXPECT_NEAR(mvLn2Pi(), std::log(2 * 3.141592653589793), 4e-16);

    EXPECT_EQ(mvClampToByte(300), 255);
    EXPECT_EQ(mvClampToByte(-5), 0);
    EXPECT_EQ(mvClampToByte(17), 17);
    const signed char in[3] = {-128, 0, 127};
    unsigned char out[3];
    // Each byte is shifted up by 128, so -128 becomes 0 and 127 becomes 255.
    mvSignedToUnsignedBytes(in, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 128);
    EXPECT_EQ(out[2], 255);

    // Three significant digits, trailing zeros dropped, and exponent form once the number is too
    // large.
    EXPECT_EQ(mvToStr(0.123456f), "0.123");
    EXPECT_EQ(mvToStr(2.5f), "2.5");
    EXPECT_EQ(mvToStr(1.0f), "1");
    EXPECT_EQ(mvToStr(123456.0f).substr(0, 6), "1.23e+");
}
