/*
 * Multiplies row-major 4 x 4 matrices and maps points through one with a perspective divide.
 */
#include "plastiq/face/Mat4.h"

void qanMat4Multiply(const float a[16], const float b[16], float out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
}

QanVec3f qanProjectPoint(const float m[16], const QanVec3f& p)
{
    // Row r dotted with (p, 1), so the fourth column adds the translation.
    const auto row = [&](int r) { return m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3]; };
    const float w = row(3);
    const QanVec3f q = {row(0), row(1), row(2)};
    if (w == 1.0f)
        return q;
    return {q[0] / w, q[1] / w, q[2] / w};
}
