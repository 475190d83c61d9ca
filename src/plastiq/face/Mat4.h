#pragma once
// 4 x 4 float matrices stored rows first (element (r, c) at 4r + c). OpenGL hands its matrices
// out columns first: transpose them (QutMat44C::transpose) before using them here.

#include "common/EgmFile.h"

using QanMat4 = float[16];

// out = a x b; out may not alias a or b.
void qanMat4Multiply(const float a[16], const float b[16], float out[16]);

// (r0 . (p, 1), r1 . (p, 1), r2 . (p, 1)) / w with w = r3 . (p, 1); no division when w is exactly 1.
QanVec3f qanProjectPoint(const float m[16], const QanVec3f& p);
