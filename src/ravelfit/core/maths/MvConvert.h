#pragma once

#include <cstdint>
#include <limits>

// Float to 32-bit integer toward zero without undefined behaviour: values beyond the int range
// saturate at its ends and NaN gives 0. In range it is the plain conversion.
inline std::int32_t mvTruncToInt(double x)
{
    if (x != x)
        return 0;
    if (x >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}
