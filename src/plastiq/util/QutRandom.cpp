/*
 * Builds doubles from the C runtime's rand(), which is seeded once through the seeded flag.
 */
#include "plastiq/util/QutRandom.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
bool seeded = false;
} // namespace

void qutRandSeed(unsigned seed)
{
    std::srand(seed);
    seeded = true;
}

double qutRandUniform()
{
    if (!seeded)
        qutRandSeed(static_cast<unsigned>(std::time(nullptr)));
    double v = 0.0;
    // Each draw is taken as 15 bits: four draws fill 60 bits, and ldexp by -60 scales the sum
    // below 1.
    for (int i = 0; i < 4; ++i)
        v = v * 32768.0 + std::rand();
    return std::ldexp(v, -60);
}

double qutRandNormal()
{
    double u = 0.0;
    double v = 0.0;
    double s = 0.0;
    do {
        const double a = qutRandUniform();
        const double b = qutRandUniform();
        v = 2.0 * b - 1.0;
        u = 2.0 * a - 1.0;
        s = v * v + u * u;
    } while (s > 1.0 || s == 0.0);
    return v * std::sqrt(-2.0 * std::log(s) / s);
}
