/*
 * Builds rows-first rotation matrices from the cosine and sine of the angle, and multiplies them.
 * For positive t each axis rotation follows the right-hand rule. The axis-angle form is Rodrigues'
 * formula written out element by element.
 */
#include "plastiq/view/QanMat3.h"

#include <cmath>

QanMat3 qanMat3Identity()
{
    return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

QanMat3 qanMat3RotationX(float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}

QanMat3 qanMat3RotationY(float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}

QanMat3 qanMat3RotationZ(float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

QanMat3 qanMat3AxisAngle(float t, float x, float y, float z)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float C = 1.0f - c;
    return {c + x * x * C,     x * y * C - z * s, x * z * C + y * s, x * y * C + z * s, c + y * y * C,
            y * z * C - x * s, x * z * C - y * s, y * z * C + x * s, c + z * z * C};
}

QanMat3 qanMat3Multiply(const QanMat3& a, const QanMat3& b)
{
    QanMat3 out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    return out;
}
