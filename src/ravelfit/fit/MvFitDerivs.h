#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/core/maths/MvValidVal.h"
#include "ravelfit/fit/MvFitBasis.h"

// What one axis has learnt about its step during one derivative evaluation: a step known to
// give too large a second difference (upper) and one known to give too small a one (lower).
struct MvStepBracket {
    MvValidVal<double> upper;
    MvValidVal<double> lower;
};

// The merit at the current state, with its gradient (1 x n) and Hessian (n x n) with respect to
// the axis coordinates: the axial part by adaptive central differences, the rest completed by
// the fit function. target is the second difference the steps aim at.
double EvalHessGrad(MvFitBasis& basis, MvMatrixV<double>& H, MvMatrixV<double>& gradient, double target);

// The axial part of EvalHessGrad: sweeps of merit pairs, adapting each axis's step until its
// second difference lies between 0.1 x target and target (at most 15 sweeps); then the
// gradient and the diagonal of H from the last pairs. Returns the merit at the state.
double mvAxialDerivs(MvFitBasis& basis, MvMatrixV<double>& gradient, MvMatrixV<double>& H, double target);

// Judges one axis's step by its second difference |a + b - 2 f0| (a at state - scaled axis, b
// at state + scaled axis) and moves it toward the target band, within [2.22e-14, 1] and inside
// the bracket. Returns true when it changed the step. Writes a one-character marker when
// clamped (">" at 1, "<" at the floor), cut back by the bracket ("+", "-") or when the bracket
// has closed ("~").
bool mvAdjustAxisStep(double& step, MvStepBracket& bracket, double f0, double a, double b, double target);

// The Laplace estimate of the log evidence at the current state. Rotates the axes onto the
// Hessian's eigenvectors and writes the axes of the largest and smallest curvature.
double mvGradientAxisReport(MvFitBasis& basis, double target);
