#pragma once
// Deterministic random numbers: the same sequence from the same seed on every platform (the
// standard's distributions may differ between libraries; the engine does not).
#include <cmath>
#include <cstdint>
#include <random>

namespace modelgen {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // Uniform in [0, 1) from the top 24 bits of one draw.
    double uniform() { return (engine_() >> 8) * (1.0 / 16777216.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double normal()
    {
        const double u = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * uniform());
    }

private:
    std::mt19937 engine_;
};

} // namespace modelgen
