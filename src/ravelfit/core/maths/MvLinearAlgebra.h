#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"

// Eigen-decomposition of a symmetric matrix: eigenvalues ascending as an N x 1 column and the
// matching eigenvectors as the columns of an N x N matrix. Vector signs are as the solver
// leaves them. A matrix that is not square is an internal error.
void mvEigsSymmetric(const MvMatrixV<double>& A, MvMatrixV<double>& eigenvalues, MvMatrixV<double>& eigenvectors);

// The same for a 4x4: D gets the eigenvalues on its diagonal, V the eigenvectors as columns.
void mvEigsSymmetric4(const MvMat4d& A, MvMat4d& D, MvMat4d& V);
