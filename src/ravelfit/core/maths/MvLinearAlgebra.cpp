/*
 * Computes eigenvalues and eigenvectors of symmetric matrices by handing them to the JAMA eigen
 * solver. The file-local decompose template does the shared part: it copies an n x n matrix into a
 * TNT array, runs the solver and passes the results to a callback. The two public functions differ
 * only in how they read the input and fill their outputs: run-time sized matrices for any n, or
 * fixed 4x4 matrices with the eigenvalues on a diagonal.
 */
#include "ravelfit/core/maths/MvLinearAlgebra.h"

#include <tnt/tnt.h>
#include <jama/jama_eig.h>

namespace {

// Runs the solver on an N x N array given element by element; hands back the eigenvalues and
// V[i][j] through the two callbacks.
template <class Element, class Store>
void decompose(int n, Element element, Store store)
{
    // The solver only takes TNT arrays, so the input is copied element by element through the
    // caller's accessor.
    TNT::Array2D<double> a(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = element(i, j);
    // The decomposition runs in the constructor; the solver uses its symmetric method only when
    // the copy is exactly symmetric.
    JAMA::Eigenvalue<double> solver(a);
    TNT::Array2D<double> vectors;
    TNT::Array1D<double> values;
    solver.getV(vectors);
    solver.getRealEigenvalues(values);
    store(values, vectors);
}

} // namespace

void mvEigsSymmetric(const MvMatrixV<double>& A, MvMatrixV<double>& eigenvalues, MvMatrixV<double>& eigenvectors)
{
    mvCheckInternal(A.rows() == A.cols(), mvid::eigsNotSquare);
    const std::uint32_t n = A.rows();
    decompose(
        int(n), [&](int i, int j) { return A(i, j); },
        [&](const TNT::Array1D<double>& values, const TNT::Array2D<double>& vectors) {
            // Both outputs are replaced whole, so their earlier sizes do not matter.
            eigenvalues = MvMatrixV<double>(n, 1);
            eigenvectors = MvMatrixV<double>(n, n);
            for (std::uint32_t i = 0; i < n; ++i) {
                eigenvalues[i] = values[int(i)];
                for (std::uint32_t j = 0; j < n; ++j)
                    eigenvectors(i, j) = vectors[int(i)][int(j)];
            }
        });
}

void mvEigsSymmetric4(const MvMat4d& A, MvMat4d& D, MvMat4d& V)
{
    decompose(
        4, [&](int i, int j) { return A(i, j); },
        [&](const TNT::Array1D<double>& values, const TNT::Array2D<double>& vectors) {
            // D is reset so its off-diagonal elements are zero; every element of V is overwritten,
            // so it needs no reset.
            D = MvMat4d();
            for (unsigned i = 0; i < 4; ++i) {
                D(i, i) = values[int(i)];
                for (unsigned j = 0; j < 4; ++j)
                    V(i, j) = vectors[int(i)][int(j)];
            }
        });
}
