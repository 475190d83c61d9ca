#pragma once

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/maths/MvMatrixC.h"

#include <cmath>

// Rotations by an angle in radians about one axis (right-handed, counter-clockwise when the
// axis points at the viewer).
inline MvMat3f mvRotateX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return MvMat3f(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

inline MvMat3f mvRotateY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return MvMat3f(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

inline MvMat3f mvRotateZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return MvMat3f(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

inline double mvDegToRad(double degrees)
{
    return degrees * 0.017453292519943295;
}

inline float mvDegToRad(float degrees)
{
    return degrees * 0.017453292519943295f;
}

// (M (p, 1))_xyz / w. A w of exactly 0 (either sign) is an assertion failure; a NaN w passes
// and gives NaN coordinates.
inline MvVec3f mvTransformHomogeneous(const MvMat4f& M, const MvVec3f& p)
{
    const float* m = M.m;
    const float x = p.m[0], y = p.m[1], z = p.m[2];
    const float xh = ((m[0] * x + m[1] * y) + m[2] * z) + m[3];
    const float yh = ((m[4] * x + m[5] * y) + m[6] * z) + m[7];
    const float zh = ((m[8] * x + m[9] * y) + m[10] * z) + m[11];
    const float w = ((m[12] * x + m[13] * y) + m[14] * z) + m[15];
    if (w == 0.0f)
        mvAssertFailed(mvid::homogeneousZeroW);
    return MvVec3f(xh / w, yh / w, zh / w);
}
