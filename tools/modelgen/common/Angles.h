#pragma once
// The circle's constant and the change between degrees and radians, for the generator and its tests.

namespace modelgen {

constexpr double kPi = 3.14159265358979323846;

constexpr double degreesToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

constexpr double radiansToDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

} // namespace modelgen
