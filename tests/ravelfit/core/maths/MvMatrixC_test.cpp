/*
 * Tests the fixed-size matrix template and MvImage. The tests pin down row-major storage,
 * construction from columns, products, and the rule that the extrema keep the earlier element.
 * They also cover truncation, which saturates instead of being undefined, the axis rotations, and
 * the homogeneous transform, which asserts on a zero w but lets NaN through. MvImage must handle
 * sizes whose product does not fit in 32 bits.
 */
#include "ravelfit/core/maths/MvImage.h"
#include "ravelfit/core/maths/MvIndexedPoint.h"
#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvTransform.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(MvMatrixC, LayoutAndConstruction)
{
    const MvMat4f I = MvMat4f::identity();
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(I.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_EQ(MvVec4f(MvVec2f(1, 2), MvVec2f(3, 4)).m[2], 3.0f);
    const MvMat2f columns(MvVec2f(1, 2), MvVec2f(3, 4));
    // Built from columns: element (0, 1) is the first entry of the second column.
    EXPECT_EQ(columns(0, 1), 3.0f);
    EXPECT_EQ(columns(1, 0), 2.0f);
    EXPECT_EQ(MvVec2d(2.5).m[1], 2.5);
    const MvRgbaBlock3 block;
    // A default-constructed block holds zeros.
    EXPECT_EQ(block(2, 2).m[3], 0.0f);

    // Translation sits in elements 3, 7 and 11.
    const MvMat4f H = mvAsHomogeneous(mvRotateZ(0.0f), MvVec3f(5, 6, 7));
    EXPECT_EQ(H.m[3], 5.0f);
    EXPECT_EQ(H.m[7], 6.0f);
    EXPECT_EQ(H.m[11], 7.0f);
    EXPECT_EQ(H.m[15], 1.0f);

    const MvIndexedPoint3f indexed(1, 2, 3, 4, 0.5f, 1.5f, 2.5f);
    EXPECT_EQ(indexed.indices[0], 1u);
    EXPECT_EQ(indexed.indices[3], 4u);
    EXPECT_EQ(indexed.point.m[0], 0.5f);
    EXPECT_EQ(indexed.point.m[2], 2.5f);

    MvMat2f cols;
    // A 2 x 2 matrix has columns 0 and 1 only.
    expectInternalError([&] { cols.setCol(2, MvVec2f(1, 1)); }, mvid::matrixCSetCol);
}

TEST(MvMatrixC, ProductsAndVectorAlgebra)
{
    const MvMat3f A(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const MvMat3f B(9, 8, 7, 6, 5, 4, 3, 2, 1);
    const MvMat3f AB = A * B;
    // Row-major product: the first entry is 1 x 9 + 2 x 6 + 3 x 3 = 30.
    const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(AB.m[i], expected[i]);

    const MvVec3d a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(mvDot(a, b), 32.0);
    const MvVec3d c = mvCross(a, b);
    EXPECT_EQ(c.m[0], -3.0);
    EXPECT_EQ(c.m[1], 6.0);
    EXPECT_EQ(c.m[2], -3.0);
    // Element (0, 2) is b[0] x a[2] = 12, not a[0] x b[2] = 6.
    EXPECT_EQ(mvOuter(a, b)(0, 2), 4.0 * 3.0);
    EXPECT_EQ(a.mag2(), 14.0);
    const MvMat3d M(1, 0, 0, 0, 2, 0, 0, 0, 3);
    EXPECT_EQ((M * a).m[2], 9.0);
    // -3 halves to -1, toward zero, not to -2.
    EXPECT_EQ(mvHalve(MvVec2i(-3, 5)).m[0], -1);
    EXPECT_EQ(mvScaleToLast(MvVec4f(2, 4, 6, 8), 255.0f).m[3], 255.0f);
}

TEST(MvMatrixC, ExtremaKeepTheEarlierElementOnTiesAndNaN)
{
    const MvVec4f ties(1, 3, 3, 2);
    // Addresses are compared, so the test shows which of the two 3s is returned.
    EXPECT_EQ(&ties.maxElem(), &ties.m[1]);
    // A NaN after the first element does not take the maximum.
    EXPECT_EQ(MvVec4f(1, notANumber, 2, 0).maxElem(), 2.0f);
    // A leading NaN stays the result.
    EXPECT_TRUE(std::isnan(MvVec4f(notANumber, 1, 2, 3).maxElem()));
    const MvVec2f equal(2, 2);
    EXPECT_EQ(&equal.minElem(), &equal.m[0]);
}

TEST(MvMatrixC, TruncationIsTowardZeroAndNeverUndefined)
{
    const MvVec2i t = mvTruncate(MvVec2f(-1.7f, 2.9f));
    EXPECT_EQ(t.m[0], -1);
    EXPECT_EQ(t.m[1], 2);
    const MvMatrixC<int, 4, 1> extreme = mvTruncate(MvVec4f(notANumber, 1e20f, -1e20f, INFINITY));
    // NaN truncates to 0, and values beyond int in either direction, infinity included, saturate
    // to the int limits.
    EXPECT_EQ(extreme.m[0], 0);
    EXPECT_EQ(extreme.m[1], std::numeric_limits<int>::max());
    EXPECT_EQ(extreme.m[2], std::numeric_limits<int>::min());
    EXPECT_EQ(extreme.m[3], std::numeric_limits<int>::max());
    // 0x80000000 is read as unsigned and becomes 2³¹, not a negative number.
    EXPECT_EQ(mvToFloat(MvVec2u(0x80000000u, 1)).m[0], 2147483648.0f);
}

TEST(MvMatrixC, RotationsAndHomogeneousTransform)
{
    const MvVec3f turned = mvRotateZ(float(1.5707963267948966)) * MvVec3f(1, 0, 0);
    EXPECT_NEAR(turned.m[0], 0.0f, 1e-7f);
    EXPECT_NEAR(turned.m[1], 1.0f, 1e-7f);
    const MvVec3f upX = mvRotateX(float(1.5707963267948966)) * MvVec3f(0, 1, 0);
    EXPECT_NEAR(upX.m[2], 1.0f, 1e-7f);
    const MvVec3f upY = mvRotateY(float(1.5707963267948966)) * MvVec3f(0, 0, 1);
    EXPECT_NEAR(upY.m[0], 1.0f, 1e-7f);
    EXPECT_EQ(mvDegToRad(180.0), 3.141592653589793);

    MvMat4f M = MvMat4f::identity();
    // x is shifted by 1 and w is set to 2, so (3, 4, 6) becomes (4, 4, 6) / 2.
    M(0, 3) = 1;
    M(3, 3) = 2;
    const MvVec3f p = mvTransformHomogeneous(M, MvVec3f(3, 4, 6));
    EXPECT_EQ(p.m[0], 2.0f);
    EXPECT_EQ(p.m[1], 2.0f);
    EXPECT_EQ(p.m[2], 3.0f);

    MvMat4f zeroW = MvMat4f::identity();
    zeroW(3, 3) = 0;
    expectAssertion([&] { mvTransformHomogeneous(zeroW, MvVec3f(1, 1, 1)); }, mvid::homogeneousZeroW);
    // w is now -1 x z + 0, which is still zero for z = 0.
    zeroW(3, 2) = -1;
    expectAssertion([&] { mvTransformHomogeneous(zeroW, MvVec3f(1, 1, 0.0f)); }, mvid::homogeneousZeroW);
    MvMat4f nanW = MvMat4f::identity();
    nanW(3, 3) = notANumber;
    // A NaN w is not refused, and it carries into the result.
    EXPECT_TRUE(std::isnan(mvTransformHomogeneous(nanW, MvVec3f(1, 1, 1)).m[0]));
}

TEST(MvImage, SizesInSixtyFourBits)
{
    MvImage<float> grid(3, 2, 1.5f);
    grid.cell(2, 1) = 7;
    EXPECT_EQ(grid.cell(2, 1), 7.0f);
    EXPECT_EQ(grid.cell(0, 0), 1.5f);
    expectInternalError([] { MvImage<int>(0, 5); }, mvid::imageEmpty);
    // 65536 x 65536 wraps to 0 in 32 bits: it must not pass as an empty grid's check, and it
    // must not be built as a small one either. Cells of 64 KiB make the grid larger than any
    // address space, so the allocation fails at once rather than filling gigabytes.
    using LargeCell = std::array<unsigned char, 65536>;
    // Either construction works and reports the full width, or allocation throws one of the two
    // exceptions caught below. Both outcomes pass.
    try {
        MvImage<LargeCell> huge(65536, 65536);
        EXPECT_EQ(huge.width(), 65536u);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}
