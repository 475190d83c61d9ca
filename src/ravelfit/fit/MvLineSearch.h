#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/fit/MvFitBasis.h"

// Searches along axes x d (d in axis coordinates) from the current state for a step length t
// that lowers the merit as far as the tolerance asks: first it brackets a minimum (halving
// t = 1 while the merit rises, then extending outward), then it bisects the longer half of the
// bracket. Returns the merit at the chosen point, which is also the fit function's state.
// Everything it logs stays on one line, which the fitter ends with its "   Merit: ".
double mvLineSearch(const MvMatrixV<double>& d, MvFitBasis& basis, double tolerance);
