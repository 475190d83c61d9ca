#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

#include <cstdint>

// Four unsigned 32-bit indices followed by a float 3D point, laid out in that order.
struct MvIndexedPoint3f {
    MvIndexedPoint3f(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, std::uint32_t i3, float x, float y, float z)
        : indices{i0, i1, i2, i3}, point(x, y, z)
    {}

    std::uint32_t indices[4];
    MvVec3f point;
};

static_assert(sizeof(MvIndexedPoint3f) == 7 * 4, "four indices and three floats, no padding");
