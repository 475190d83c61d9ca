/*
 * Tests the float matrix: byte-wise equality with shapes compared first, products, sums,
 * transposes and sub-matrices, float rounding of each partial sum, vertical concatenation that
 * skips empty operands, and resizing. Failed size checks must raise an internal-error report and
 * leave the operands untouched. The last test covers the 4 by 4 transpose into a caller's array.
 */
#include "plastiq/util/QutMatrixVT.h"

#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace ids = internal_error_ids;
using Matrix = QutMatrixVT<float>;

Matrix fromRows(uint32_t rows, uint32_t cols, std::initializer_list<float> values)
{
    Matrix m(rows, cols);
    // Values are row-major and the list must hold rows * cols of them, as the transpose
    // expectation confirms.
    std::copy(values.begin(), values.end(), m.data());
    return m;
}

TEST(QutMatrixVT, EqualityComparesShapeThenBytes)
{
    EXPECT_TRUE(Matrix(0, 3) == Matrix(0, 3));
    // Both are empty, yet their shapes differ, so they are unequal.
    EXPECT_FALSE(Matrix(0, 3) == Matrix(3, 0));
    EXPECT_FALSE(fromRows(1, 1, {0.0f}) == fromRows(1, 1, {-0.0f})) << "+0 and -0 differ as bytes";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(fromRows(1, 1, {nan}) == fromRows(1, 1, {nan})) << "equal NaN patterns are equal";
}

TEST(QutMatrixVT, ArithmeticAndShapes)
{
    const Matrix a = fromRows(2, 3, {1, 2, 3, 4, 5, 6});
    const Matrix column = fromRows(3, 1, {1, 0, -1});
    const Matrix product = a.mul(column);
    // Each row times {1, 0, -1}: 1 - 3 = -2 and 4 - 6 = -2.
    EXPECT_EQ(product, fromRows(2, 1, {-2, -2}));
    EXPECT_EQ(a.transpose(), fromRows(3, 2, {1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(a + a, a.mulScalar(2.0f));
    EXPECT_EQ(a - a, Matrix(2, 3));
    Matrix sum = a;
    sum += a;
    sum -= a;
    EXPECT_EQ(sum, a);
    // The arguments are first row, first column, row count and column count: from row 1, take 2
    // rows of 1 column.
    EXPECT_EQ(fromRows(3, 1, {7, 8, 9}).subMatrix(1, 0, 2, 1), fromRows(2, 1, {8, 9}));
    EXPECT_EQ(a.subMatrix(0, 1, 0, 2).rows(), 0u);
    EXPECT_EQ(a.subMatrix(0, 1, 0, 2).cols(), 2u);
}

TEST(QutMatrixVT, ProductRoundsEveryPartialSumToFloat)
{
    // 1e8 + 1 - 1e8 is 0 in float steps but 1 with a wider accumulator.
    const Matrix row = fromRows(1, 3, {1e8f, 1.0f, -1e8f});
    const Matrix ones = fromRows(3, 1, {1, 1, 1});
    // Neighbouring floats near 1e8 lie 8 apart, so 1e8 + 1 rounds back to 1e8 and subtracting 1e8
    // leaves 0.
    EXPECT_EQ(row.mul(ones)(0, 0), 0.0f);
}

TEST(QutMatrixVT, ConcatVerticalSkipsEmptyOperands)
{
    const Matrix a = fromRows(2, 1, {1, 2});
    const Matrix b = fromRows(3, 1, {3, 4, 5});
    EXPECT_EQ(qutConcatVertical(Matrix(), b), b);
    // An operand with no rows counts as empty and is dropped, even with a different column count.
    EXPECT_EQ(qutConcatVertical(a, Matrix(0, 7)), a);
    // Two empty operands give the default empty matrix, whatever their shapes.
    EXPECT_EQ(qutConcatVertical(Matrix(0, 2), Matrix(4, 0)), Matrix());
    EXPECT_EQ(qutConcatVertical(a, b), fromRows(5, 1, {1, 2, 3, 4, 5}));
}

TEST(QutMatrixVT, ResizeKeepsIndicesAndZeroesNewElements)
{
    Matrix m = fromRows(2, 1, {4, 5});
    m.resize(4, 1);
    EXPECT_EQ(m, fromRows(4, 1, {4, 5, 0, 0}));
    EXPECT_EQ(m.row(1).data[0], 5.0f);
    EXPECT_EQ(Matrix().row(0).data, nullptr);
}

TEST(QutMatrixVT, FailedChecksReportAndTouchNoElement)
{
    InternalErrorRecorder errors;
    const Matrix a(2, 3);
    const Matrix b(2, 2);
    // 2 by 3 times 2 by 3 has mismatched inner sizes, so the result is empty and a report is
    // recorded.
    EXPECT_TRUE(a.mul(a).empty());
    EXPECT_TRUE(errors.saw(ids::matrixMulSizes));
    EXPECT_TRUE((a + b).empty());
    EXPECT_TRUE(errors.saw(ids::matrixPlusSizes));
    EXPECT_TRUE((a - b).empty());
    EXPECT_TRUE(errors.saw(ids::matrixMinusSizes));
    Matrix c = a;
    c += b;
    c -= b;
    // The failed += and -= leave c as it was.
    EXPECT_EQ(c, a);
    EXPECT_TRUE(errors.saw(ids::matrixAddAssignSizes));
    EXPECT_TRUE(errors.saw(ids::matrixSubtractAssignSizes));
    EXPECT_TRUE(fromRows(3, 1, {1, 2, 3}).subMatrix(2, 0, 2, 1).empty());
    EXPECT_TRUE(errors.saw(ids::matrixSubMatrixBounds));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which is below the matrix's 2 rows, so the bound
    // cannot be checked through that sum.
    EXPECT_TRUE(a.subMatrix(0xFFFFFFFFu, 0, 2, 1).empty()) << "row0 + nrows must not wrap";
    EXPECT_TRUE(qutConcatVertical(a, b).empty());
    EXPECT_TRUE(errors.saw(ids::matrixConcatColumns));
}

TEST(QutMat44C, TransposeWritesTheTarget)
{
    QutMat44C m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i);
    float t[16];
    EXPECT_EQ(m.transpose(t), t);
    // t[4] gets m[1] and t[1] gets m[4]: element (r, c) moves to (c, r) in the 4 by 4 layout.
    EXPECT_EQ(t[1], 4.0f);
    EXPECT_EQ(t[4], 1.0f);
    EXPECT_EQ(t[15], 15.0f);
}

} // namespace
