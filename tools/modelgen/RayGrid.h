#pragma once
// Parameters of the skin grid. Column parameter t in [-1, 1) runs round the head (t = 0 through the
// face, t = -1 at the back), row parameter s in [0, 1] from the crown to the bottom of the neck.
// Both are spaced densely over the face, sparsely over the back of the head and the neck.
#include "Vec3.h"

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

// Texture coordinates of the skin layout (v upwards, as the mesh files store them).
double skinU(double t);
double skinV(double s);

} // namespace modelgen
