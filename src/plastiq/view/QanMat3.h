#pragma once
// 3 x 3 rotation matrices of the viewer's camera, stored rows first (element (r, c) at 3r + c).

#include <array>

using QanMat3 = std::array<float, 9>;

QanMat3 qanMat3Identity();
QanMat3 qanMat3RotationX(float t);
QanMat3 qanMat3RotationY(float t);
QanMat3 qanMat3RotationZ(float t);
// Rotation by t radians about a unit axis (x, y, z).
QanMat3 qanMat3AxisAngle(float t, float x, float y, float z);
// a x b.
QanMat3 qanMat3Multiply(const QanMat3& a, const QanMat3& b);
