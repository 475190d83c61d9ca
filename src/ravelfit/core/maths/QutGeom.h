#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

#include <vector>

// The point R of segment A-B closest to Q; returns |R - Q|^2. A segment of zero length
// (or NaN length) gives A.
float qutClosestPointOnSegment(const MvVec2f& A, const MvVec2f& B, const MvVec2f& Q, MvVec2f& R);

// The point R of the polyline (vertices in order, not closed) closest to Q; returns |R - Q|^2.
// On ties the earlier point wins, vertex 0 before every segment. An empty polyline is an
// assertion failure.
float qutClosestPointOnPolyline(const std::vector<MvVec2f>& polyline, const MvVec2f& Q, MvVec2f& R);

// Neighbouring indices of x and their linear weights, the indices clamped to lo..hi after the
// weights are taken from the unclamped ones.
struct MvBilinearIndices {
    int i0;
    int i1;
    float w0;
    float w1;
};
MvBilinearIndices mvBilinearIndices(float x, int lo, int hi);
