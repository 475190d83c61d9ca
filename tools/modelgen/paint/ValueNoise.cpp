#include "ValueNoise.h"

#include <cmath>
#include <cstdint>

namespace modelgen {

namespace {

// The hash's odd multipliers: one per axis, to spread the lattice's coordinates over all bits, and the two of
// the final mixing rounds, each after a shift that folds the high bits down.
constexpr uint64_t kMixX = 0x9E3779B97F4A7C15ull, kMixY = 0xC2B2AE3D27D4EB4Full, kMixZ = 0x165667B19E3779F9ull;
constexpr uint64_t kRoundOne = 0xBF58476D1CE4E5B9ull, kRoundTwo = 0x94D049BB133111EBull;
constexpr int kSeedShift = 32, kFoldOne = 31, kFoldTwo = 29, kFoldThree = 32;
// The top 53 bits make a double's fraction; the step between two of their values over [-1, 1].
constexpr int kDroppedBits = 11;
constexpr double kStep = 2.0 / 9007199254740992.0; // 2 / 2^53

// An integer hash of a lattice point (a few multiply-xorshift rounds), mapped to [-1, 1].
double latticeValue(int64_t x, int64_t y, int64_t z, unsigned seed)
{
    uint64_t h = static_cast<uint64_t>(x) * kMixX ^ static_cast<uint64_t>(y) * kMixY ^
                 static_cast<uint64_t>(z) * kMixZ ^ (static_cast<uint64_t>(seed) << kSeedShift);
    h ^= h >> kFoldOne;
    h *= kRoundOne;
    h ^= h >> kFoldTwo;
    h *= kRoundTwo;
    h ^= h >> kFoldThree;
    return static_cast<double>(h >> kDroppedBits) * kStep - 1.0;
}

// Quintic fade: the blend's slope and curvature vanish at the lattice points, so no crease shows there.
double fade(double t)
{
    // 6 t^5 - 15 t^4 + 10 t^3
    constexpr double kFifth = 6.0, kFourth = 15.0, kThird = 10.0;
    return t * t * t * (t * (t * kFifth - kFourth) + kThird);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

double valueNoise(const Vec3& p, double cell, unsigned seed)
{
    const double x = p.x / cell, y = p.y / cell, z = p.z / cell;
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy), iz = static_cast<int64_t>(fz);
    const double tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    double plane[2];
    for (int dz = 0; dz < 2; ++dz) {
        const double a = lerp(latticeValue(ix, iy, iz + dz, seed), latticeValue(ix + 1, iy, iz + dz, seed), tx);
        const double b = lerp(latticeValue(ix, iy + 1, iz + dz, seed), latticeValue(ix + 1, iy + 1, iz + dz, seed), tx);
        plane[dz] = lerp(a, b, ty);
    }
    return lerp(plane[0], plane[1], tz);
}

} // namespace modelgen
