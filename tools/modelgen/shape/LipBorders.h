#pragma once
// The borders of the lips' red on the mean head, where the skin rolls over into the red along a slight ridge.
// The shape raises that ridge, the skin grid lays rows along it and the paint ends the red on it, so that all
// three follow one line.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// Heights (y, cm) of the upper and lower borders at distance x from the midline; both meet the line where the
// lips meet at the mouth's corners, and stay there beyond them.
double upperLipBorder(double x);
double lowerLipBorder(double x);

// Where the lower red stands furthest forward, at x from the midline.
double lowerLipMiddle(double x);

// The ridges along both borders and the fullness of the reds' middles, added to the face as a relief (cm): the
// upper ridge stands out most, so that the upper lip's most forward point in profile lies on its border.
double lipRelief(const Vec3& p);

} // namespace modelgen
