#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

// The point of segment A-B nearest to the origin.
MvVec3d mvClosestPointOnSegmentToOrigin(const MvVec3d& A, const MvVec3d& B);

// The offset from Q to the point of triangle V0 V1 V2 nearest to Q.
MvVec3d mvClosestPointOnTriangle(const MvVec3d& Q, const MvVec3d& V0, const MvVec3d& V1, const MvVec3d& V2);
