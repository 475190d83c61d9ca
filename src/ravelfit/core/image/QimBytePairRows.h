#pragma once
// The inner row of the texture sums: two planes of signed bytes, each with its integer weight,
// added into 32-bit sums.

#include "ravelfit/core/maths/MvVectorIsa.h"

// out[x] += a[x] x weightA + b[x] x weightB for x in [0, n), modulo 2^32 (exact whenever the
// sums stay in range). Each weight must be below 2^24 in magnitude. Every variant gives the
// same ints.
void qimAddBytePairRow(const signed char* a, const signed char* b, int weightA, int weightB, int* out, unsigned n,
                       MvVectorIsa isa = mvBestVectorIsa());
