#pragma once

#include "ravelfit/core/diagnostics/MvAssert.h"

// A normal prior with its factors precomputed: the merit evaluates log densities of every
// fitted parameter many times, so only denormalising divides.
struct QutDensity {
    double mean = 0.0;
    double halfInvVariance = 0.5; // 1 / (2 sd^2)
    double invSd = 1.0;           // 1 / sd

    QutDensity() = default;
    // sd must be > 0 (a NaN fails too): an assertion failure otherwise.
    QutDensity(double mean, double sd) : mean(mean)
    {
        mvAssert(sd > 0.0, mvid::densityDeviation);
        halfInvVariance = 1.0 / ((sd + sd) * sd);
        invSd = 1.0 / sd;
    }

    void setMean(double m) { mean = m; }
    double normalise(double x) const { return (x - mean) * invSd; }
    double denormalise(double z) const { return z / invSd + mean; }
    // Without the constant term, so never positive.
    double logDensity(double x) const { return -((x - mean) * (x - mean) * halfInvVariance); }
};

// The standard normal, which needs no state.
struct QutDensityStd {
    static double normalise(double x) { return x; }
    static double denormalise(double z) { return z; }
    static double logDensity(double x) { return x * (-0.5 * x); }
};
