#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

// A rotation quaternion (w, x, y, z), w the real part; kept at unit length. Constructing one from
// four zeros is an internal error.
class MvQuaternion {
public:
    MvQuaternion(double w, double x, double y, double z);
    explicit MvQuaternion(const MvMatrixC<double, 4, 1>& q);

    // Scales to unit length; false (and unchanged) for the zero quaternion.
    bool normalize();

    double w() const { return q_.m[0]; }
    double x() const { return q_.m[1]; }
    double y() const { return q_.m[2]; }
    double z() const { return q_.m[3]; }

private:
    MvMatrixC<double, 4, 1> q_;
};

// The rotation matrix of a unit quaternion (no normalisation here).
MvMat3d mvQuatToMatrix(const MvQuaternion& q);
