#pragma once
// Deterministic random numbers: the same sequence from the same seed on every platform (the
// standard's distributions may differ between libraries; the engine does not).
#include "Angles.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace modelgen {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // Uniform in [0, 1) from the top 24 bits of one draw.
    double uniform() { return (engine_() >> kDroppedBits) * kStep; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double normal()
    {
        const double u = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * uniform());
    }

private:
    static constexpr int kDroppedBits = 8;            // of the engine's 32
    static constexpr double kStep = 1.0 / 16777216.0; // 2^-24, between two values of uniform()
    std::mt19937 engine_;
};

} // namespace modelgen
