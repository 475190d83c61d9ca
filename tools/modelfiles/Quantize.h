#pragma once
// Shared rounding of the morph writers: float values to small integers under one per-morph scale.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace modelfiles {

// The largest absolute value among rows of values (a morph's displacements or planes).
template <typename Rows>
float largestMagnitude(const Rows& rows)
{
    float largest = 0.0f;
    for (const auto& row : rows)
        for (float value : row)
            largest = std::max(largest, std::abs(value));
    return largest;
}

// The scale that maps `largest` (>= 0) onto `limit`; 1 for an all-zero morph so it stays readable.
inline float quantizationScale(float largest, int limit)
{
    return largest > 0.0f ? largest / static_cast<float>(limit) : 1.0f;
}

inline int16_t quantizeToInt16(float value, float scale)
{
    const float q = std::round(value / scale);
    return static_cast<int16_t>(std::clamp(q, -32767.0f, 32767.0f));
}

inline int8_t quantizeToInt8(float value, float scale)
{
    const float q = std::round(value / scale);
    return static_cast<int8_t>(std::clamp(q, -127.0f, 127.0f));
}

} // namespace modelfiles
