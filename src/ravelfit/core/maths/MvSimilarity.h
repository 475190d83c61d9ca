#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvQuaternion.h"

#include <vector>

// p -> scale * R(rot) p + trans, with scale > 0 (checked on construction).
struct MvSimilarity {
    MvSimilarity(double scale, const MvQuaternion& rot, const MvVec3d& trans);

    MvVec3d apply(const MvVec3d& p) const;

    double scale;
    MvQuaternion rot;
    MvVec3d trans;
};

// The least-squares similarity taking each domain point onto its range point: Horn's
// closed-form absolute orientation with unit quaternions (the rotation is the eigenvector of the
// largest eigenvalue of his symmetric 4x4 N) and the symmetric scale sqrt(SR / SD). At least
// 3 points, as many in the range as in the domain; a range of coincident points has no scale.
MvSimilarity mvSimilarityFit(const std::vector<MvVec3d>& domain, const std::vector<MvVec3d>& range);
