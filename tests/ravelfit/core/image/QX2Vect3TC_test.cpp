/*
 * Checks the arithmetic operators of the float three-vector and that cross() computes this ×
 * other; all values are exact in binary, so exact equality holds.
 */
#include "ravelfit/core/image/QX2Vect3TC.h"

#include <gtest/gtest.h>

namespace {

using Vec = QX2Vect3TC<float>;

void expectVec(const Vec& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x(), x);
    EXPECT_EQ(actual.y(), y);
    EXPECT_EQ(actual.z(), z);
}

TEST(QX2Vect3TC, Arithmetic)
{
    const Vec a(1.0f, 2.0f, 3.0f);
    const Vec b(4.0f, 6.0f, 8.0f);
    expectVec(b - a, 3.0f, 4.0f, 5.0f);
    expectVec(a * 2.0f, 2.0f, 4.0f, 6.0f);
    expectVec(b / 2.0f, 2.0f, 3.0f, 4.0f);

    Vec c = a;
    c.add(0.5f, -2.0f, 1.0f);
    expectVec(c, 1.5f, 0.0f, 4.0f);
    // Dividing by 0.5 doubles each component.
    c /= 0.5f;
    expectVec(c, 3.0f, 0.0f, 8.0f);
}

TEST(QX2Vect3TC, CrossIsThisTimesOther)
{
    const Vec x(1.0f, 0.0f, 0.0f);
    const Vec y(0.0f, 1.0f, 0.0f);
    expectVec(x.cross(y), 0.0f, 0.0f, 1.0f);
    expectVec(y.cross(x), 0.0f, 0.0f, -1.0f);
    // (2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4) = (-3, 6, -3).
    expectVec(Vec(1.0f, 2.0f, 3.0f).cross(Vec(4.0f, 5.0f, 6.0f)), -3.0f, 6.0f, -3.0f);
}

} // namespace
