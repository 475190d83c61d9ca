#pragma once
// The frame of the model files. The program turns every mesh by -90 degrees about z for display and
// the fitting library scales by 0.04131 and turns the same way, so the files store the generator's
// natural frame (x left of the subject, y up, z out of the face, centimetres) as x down, y left,
// z out, in units of 1 / 0.04131 cm.
#include "modelgen/common/Vec3.h"

#include <array>

namespace modelgen {

constexpr float kFileUnitsPerCentimetre = 1.0f / 0.04131f;

inline std::array<float, 3> toFileFrame(const Vec3& v)
{
    return {static_cast<float>(-v.y * kFileUnitsPerCentimetre), static_cast<float>(v.x * kFileUnitsPerCentimetre),
            static_cast<float>(v.z * kFileUnitsPerCentimetre)};
}

inline Vec3 fromFileFrame(const std::array<float, 3>& f)
{
    return Vec3{f[1] / kFileUnitsPerCentimetre, -f[0] / kFileUnitsPerCentimetre, f[2] / kFileUnitsPerCentimetre};
}

} // namespace modelgen
