/*
 * Tests the sized-at-run-time matrix MvMatrixV: products, sums and column access that check
 * dimensions, and setIdentity and scaleColumns. It checks the symmetric eigen solver, whose
 * eigenvalues come out ascending with eigenvectors as columns, by a residual test on seeded random
 * matrices. Element-wise difference and mean on std::vector lists are also tested.
 */
#include "ravelfit/core/maths/MvLinearAlgebra.h"
#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/core/maths/MvStdVector.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

MvMatrixV<double> matrix(std::uint32_t rows, std::uint32_t cols, std::initializer_list<double> e)
{
    MvMatrixV<double> m(rows, cols);
    std::size_t i = 0;
    // Fills by flat index in row-major order, so matrix(2, 3, {1, ..., 6}) has 3 at (0, 2).
    for (double v : e)
        m[i++] = v;
    return m;
}

// |A V - V D| element by element, D the diagonal of eigenvalues.
double eigenResidual(const MvMatrixV<double>& A, const MvMatrixV<double>& values, const MvMatrixV<double>& vectors)
{
    const MvMatrixV<double> AV = A * vectors;
    double worst = 0;
    for (std::uint32_t i = 0; i < A.rows(); ++i)
        for (std::uint32_t j = 0; j < A.cols(); ++j)
            worst = std::max(worst, std::abs(AV(i, j) - vectors(i, j) * values[j]));
    return worst;
}

} // namespace

TEST(MvMatrixV, ArithmeticAndDimensionChecks)
{
    const MvMatrixV<double> A = matrix(2, 3, {1, 2, 3, 4, 5, 6});
    const MvMatrixV<double> x = matrix(3, 1, {1, 0, -1});
    const MvMatrixV<double> Ax = A * x;
    ASSERT_EQ(Ax.rows(), 2u);
    ASSERT_EQ(Ax.cols(), 1u);
    // A x = (1 - 3, 4 - 6) = (-2, -2).
    EXPECT_EQ(Ax[0], -2.0);
    EXPECT_EQ(Ax[1], -2.0);
    // A 2 x 3 times a 2 x 3 matrix has mismatched inner sizes.
    expectInternalError([&] { A* A; }, mvid::matrixVProduct);

    const MvMatrixV<double> column = matrix(2, 1, {1, 2}), row = matrix(1, 2, {1, 2});
    expectInternalError([&] { column + row; }, mvid::matrixVSum);
    expectInternalError([&] { column - row; }, mvid::matrixVDifference);
    // column - 2 column = -column, and its second entry is -2.
    EXPECT_EQ((column - column * 2.0)[1], -2.0);
    EXPECT_EQ(A.transpose()(2, 1), 6.0);
    // 1 + 4 + 9 + 16 + 25 + 36 = 91.
    EXPECT_EQ(A.mag2(), 91.0);

    EXPECT_EQ(A.colVec(2)[1], 6.0);
    expectInternalError([&] { A.colVec(3); }, mvid::matrixVColumn);
    // A column of a matrix with no rows is empty, not an error.
    EXPECT_EQ(MvMatrixV<double>(0, 2).colVec(0).rows(), 0u);

    const MvMatrixV<double> steps = MvMatrixV<double>::stepColumn(3);
    ASSERT_EQ(steps.rows(), 3u);
    ASSERT_EQ(steps.cols(), 1u);
    EXPECT_EQ(steps[2], 0.001);

    MvMatrixV<double> I(2, 3, 7.0);
    // Every earlier 7 is overwritten: ones on the leading diagonal and zeros elsewhere, even for a
    // non-square matrix.
    I.setIdentity();
    EXPECT_EQ(I.transpose().transpose()[0], 1.0);
    const double identity[] = {1, 0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(I[i], identity[i]);

    const MvMatrixV<double> B = matrix(3, 2, {1, 1, 1, 1, 1, 1});
    // Column j is multiplied by element j of the given column.
    const MvMatrixV<double> scaled = B.scaleColumns(matrix(2, 1, {2, 3}));
    EXPECT_EQ(scaled(2, 0), 2.0);
    EXPECT_EQ(scaled(2, 1), 3.0);
    // x has three entries, but B has only two columns.
    expectInternalError([&] { B.scaleColumns(x); }, mvid::matrixVScaleColumns);
}

TEST(MvMatrixV, EigenDecompositionOfSymmetricMatrices)
{
    MvMatrixV<double> values, vectors;
    const MvMatrixV<double> diag = matrix(3, 3, {3, 0, 0, 0, 1, 0, 0, 0, 2});
    mvEigsSymmetric(diag, values, vectors);
    // The diagonal 3, 1, 2 comes back sorted ascending.
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[1], 2.0);
    EXPECT_EQ(values[2], 3.0);
    // Columns e1, e2, e0, up to sign.
    EXPECT_EQ(std::abs(vectors(1, 0)), 1.0);
    EXPECT_EQ(std::abs(vectors(2, 1)), 1.0);
    EXPECT_EQ(std::abs(vectors(0, 2)), 1.0);
    expectInternalError(
        [] {
            MvMatrixV<double> v, w;
            mvEigsSymmetric(MvMatrixV<double>(2, 3), v, w);
        },
        mvid::eigsNotSquare);

    const unsigned seed = 20261214;
    std::printf("random symmetric matrices, seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> element(-5, 5);
    for (std::uint32_t n : {1u, 4u, 9u}) {
        MvMatrixV<double> A(n, n);
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::uint32_t j = 0; j <= i; ++j)
                A(i, j) = A(j, i) = element(random);
        mvEigsSymmetric(A, values, vectors);
        EXPECT_LT(eigenResidual(A, values, vectors), 1e-12) << n;
        for (std::uint32_t i = 1; i < n; ++i)
            EXPECT_LE(values[i - 1], values[i]);
    }
}

TEST(MvStdVector, ListDifferencesAndMean)
{
    const std::vector<MvVec2f> a = {MvVec2f(1, 2), MvVec2f(3, 4)};
    const std::vector<MvVec2f> b = {MvVec2f(1, 1), MvVec2f(1, 1)};
    // (3, 4) - (1, 1) = (2, 3).
    EXPECT_EQ((a - b)[1].m[1], 3.0f);
    expectInternalError([&] { a - std::vector<MvVec2f>(3); }, mvid::listDifferenceSizes);
    const std::vector<std::vector<MvVec2f>> nestedA = {a, a}, nestedB = {b, {}};
    // The outer lists have equal sizes, but their second items do not, and the nested difference
    // rejects that.
    expectInternalError([&] { nestedA - nestedB; }, mvid::listDifferenceSizes);

    EXPECT_EQ(mvMean({MvVec3d(1, 2, 3)}).m[2], 3.0);
    EXPECT_EQ(mvMean({MvVec3d(1, 2, 3), MvVec3d(3, 2, 1)}).m[0], 2.0);
    expectInternalError([] { mvMean({}); }, mvid::meanEmpty);
}
