#pragma once
// The inner loop of the shape synthesis: mode offsets times their coefficients added to a run of
// floats.

#include "ravelfit/core/maths/MvVectorIsa.h"

#include <cstddef>

// out[i] += in[0][i] x c[0], then (with two streams) += in[1][i] x c[1], for i in [0, n): each
// product rounded to float, then each sum, in stream order. streams is 1 or 2. Every variant
// gives the same floats.
void mvAddScaledFloats(float* out, const float* const* in, const float* c, unsigned streams, std::size_t n,
                       MvVectorIsa isa = mvBestVectorIsa());
