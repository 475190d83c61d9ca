#pragma once
// Integer base-2 logarithms for texture sizes.

// floor(log2 n); n = 0 is an internal error and gives 0.
int qutLog2Floor(unsigned n);
// qutLog2Floor(n), plus 1 when n is not a power of two.
int qutLog2Ceil(unsigned n);
bool qutIsPowerOf2(unsigned n);
