#pragma once
// A vector of three floats and its printed form.

#include <ostream>

struct QutVec3f {
    float x;
    float y;
    float z;
};

// "(+1.0000,-2.0000,+0.5000)": fixed, 4 decimals, explicit plus sign, no spaces. The
// stream's format flags and precision are restored.
std::ostream& operator<<(std::ostream& out, const QutVec3f& v);
