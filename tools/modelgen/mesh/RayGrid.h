#pragma once
// Parameters of the skin grid. Column parameter t in [-1, 1) runs round the head (t = 0 through the
// face, t = -1 at the back), row parameter s in [0, 1] from the crown to the bottom of the neck.
// Both are spaced densely over the face, sparsely over the back of the head and the neck.
#include "modelgen/common/Vec3.h"

namespace modelgen {

struct GridParam {
    double t = 0.0;
    double s = 0.0;
};

double azimuthOf(double t);   // radians about the vertical axis, 0 straight forward
double elevationOf(double s); // radians above the horizontal

Vec3 rayDirection(const GridParam& g);
// The grid parameters of the ray through point p.
GridParam gridParamOf(const Vec3& p);

// The grid's rows, from the crown (row 0) to the bottom pole (row kGridRows): every 1/90 of s, but for
// the neck's from under the throat's join to the edge of its cut, rows kSplitRows[0] to kSplitRows[1],
// which lie twice as close so that the front of the throat can show its cartilage.
constexpr int kSplitRows[2] = {80, 92};
constexpr int kGridRows = 96;
double rowParam(int row);
// The (fractional) row of parameter s.
double rowAt(double s);

// Texture coordinates of the skin layout (v upwards, as the mesh files store them).
double skinU(double t);
double skinV(double s);

} // namespace modelgen
