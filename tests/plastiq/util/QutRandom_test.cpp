/*
 * Tests the random helpers with fixed seeds, which are printed so a failure can be replayed. It
 * also tests how QutVec3f prints to a stream and the component-wise bounding-box helpers.
 */
#include "plastiq/util/QutBoundingBox.h"
#include "plastiq/util/QutRandom.h"
#include "plastiq/util/QutVec3f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

TEST(QutRandom, UniformIsFourRandDrawsAsOneFraction)
{
    const unsigned seed = 20261214;
    std::printf("random seed %u\n", seed);
    std::srand(seed);
    double expected = 0.0;
    // The test treats each rand() value as 15 bits, so four draws make one 60-bit integer; ldexp
    // by -60 then scales it into [0, 1).
    for (int i = 0; i < 4; ++i)
        expected = expected * 32768.0 + std::rand();
    qutRandSeed(seed);
    EXPECT_EQ(qutRandUniform(), std::ldexp(expected, -60));
}

TEST(QutRandom, NormalValuesHaveZeroMeanAndUnitSpread)
{
    const unsigned seed = 7;
    std::printf("random seed %u\n", seed);
    qutRandSeed(seed);
    double sum = 0.0, squares = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = qutRandNormal();
        sum += v;
        squares += v * v;
    }
    // Bounds of about five standard errors for 20000 draws.
    EXPECT_NEAR(sum / n, 0.0, 0.04);
    EXPECT_NEAR(squares / n, 1.0, 0.05);
    for (int i = 0; i < 1000; ++i) {
        const double u = qutRandUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(QutVec3f, PrintsSignedFixedAndRestoresTheStream)
{
    std::ostringstream out;
    out << std::setprecision(2) << QutVec3f{1.0f, -2.0f, 0.5f} << ' ' << 1.23456;
    // The precision of 2 applies again after the vector (1.23456 prints as 1.2), so the vector's
    // fixed four-decimal format must not leak into the stream.
    EXPECT_EQ(out.str(), "(+1.0000,-2.0000,+0.5000) 1.2");
}

TEST(QutBoundingBox, ComponentWiseBounds)
{
    const float points[3][3] = {{1, 5, -1}, {-2, 6, 0}, {3, 4, 2}};
    float lo[3], hi[3];
    qutBoundingBox3(points, 3, lo, hi);
    EXPECT_EQ((std::vector<float>(lo, lo + 3)), (std::vector<float>{-2, 4, -1}));
    EXPECT_EQ((std::vector<float>(hi, hi + 3)), (std::vector<float>{3, 6, 2}));
    const float flat[1][2] = {{7, 8}};
    float lo2[2], hi2[2];
    qutBoundingBox2(flat, 1, lo2, hi2);
    // With a single point, each minimum equals its maximum: lo2 and hi2 are both {7, 8}.
    EXPECT_EQ(lo2[1], 8.0f);
    EXPECT_EQ(hi2[0], 7.0f);
}

} // namespace
