#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/fit/MvFitBasis.h"
#include "ravelfit/fit/MvFitResult.h"
#include "ravelfit/fit/MvFitSettings.h"

// Minimises the merit of the basis's fit function by Newton iterations: gradient and Hessian
// along the basis axes by adaptive central differences, curvatures floored at 0.9, the step
// limited to length 1 and searched along, the axes rotated onto the Hessian's eigenvectors.
// Ends when an iteration gains less than 0.1 x tolerance (converged), at the iteration limit,
// at a zero step, or when the continue function says so; every way out writes the result.
// A non-zero cancel function throws MvExceptionUserCancel and writes no result. A non-empty
// initialAxes (square, n x n) turns the basis axes first: axes := axes x initialAxes.
// The fit function is left at the state of the last line search.
void mvFit(const MvFitSettings& settings, MvFitResult& result, MvFitBasis& basis, const MvMatrixV<double>& initialAxes);
