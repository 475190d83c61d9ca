/*
 * Keeps a rotation quaternion at unit length and turns it into a 3x3 rotation matrix.
 */
#include "ravelfit/core/maths/MvQuaternion.h"

#include "ravelfit/core/diagnostics/MvException.h"

// Delegates, so the four-number form is normalised and checked too.
MvQuaternion::MvQuaternion(double w, double x, double y, double z) : MvQuaternion(MvMatrixC<double, 4, 1>(w, x, y, z))
{}

MvQuaternion::MvQuaternion(const MvMatrixC<double, 4, 1>& q) : q_(q)
{
    // normalize returns false only for four zeros, which is an internal error here.
    mvCheckInternal(normalize(), mvid::quaternionZero);
}

bool MvQuaternion::normalize()
{
    const double s = ((x() * x() + y() * y()) + z() * z()) + w() * w();
    if (s == 0.0)
        return false;
    q_ *= 1.0 / std::sqrt(s);
    return true;
}

MvMat3d mvQuatToMatrix(const MvQuaternion& q)
{
    const double w = q.w(), x = q.x(), y = q.y(), z = q.z();
    // Row-major 3x3; for example, (1, 0, 0, 0) gives the identity.
    return MvMat3d((((x * x + w * w) - y * y) - z * z), 2 * (x * y - w * z), 2 * (w * y + x * z), 2 * (w * z + x * y),
                   (((w * w - x * x) + y * y) - z * z), 2 * (y * z - w * x), 2 * (x * z - w * y), 2 * (w * x + y * z),
                   (((w * w - x * x) - y * y) + z * z));
}
