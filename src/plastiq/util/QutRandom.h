#pragma once
// The process-wide random numbers of random faces, drawn from the C runtime's rand()
// (shared with every other user of rand). Not thread-safe: user-interface thread only.

// Uniform in [0, 1): four 15-bit draws of rand() as one 60-bit fraction. The first call
// seeds rand() with the current time unless qutRandSeed came first.
double qutRandUniform();

// Standard normal value by the polar method; one value of each pair is discarded.
double qutRandNormal();

// Seeds rand() with a fixed value, so a run can be repeated.
void qutRandSeed(unsigned seed);
