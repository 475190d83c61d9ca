#pragma once

#include <cfloat>
#include <string>

// Numeric constants of the library.
inline constexpr float mvFloatEpsilon()
{
    return 1.1920928955078125e-07f;
}
inline constexpr double mvDoubleEpsilon()
{
    return 2.220446049250313e-16;
}
// The smallest finite-difference step the fitter allows: 100 double epsilons.
inline constexpr double mvStepFloor()
{
    return 2.220446049250313e-14;
}
inline constexpr double mvLn2Pi()
{
    return 1.8378770664093456;
}
inline constexpr double mvUnsetDouble()
{
    return DBL_MAX;
}
inline constexpr double mvOne()
{
    return 1.0;
}

// 0..255 from an int: above 255 gives 255, below 0 gives 0.
inline unsigned char mvClampToByte(int value)
{
    return static_cast<unsigned char>(value > 255 ? 255 : value < 0 ? 0 : value);
}

// Three signed bytes shifted by 128 onto 0..255.
inline void mvSignedToUnsignedBytes(const signed char in[3], unsigned char out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = mvClampToByte(int(in[i]) + 128);
}

// The value with 3 significant digits in the stream's general notation: 0.123, 2.5, 1.23e+05.
std::string mvToStr(float value);
