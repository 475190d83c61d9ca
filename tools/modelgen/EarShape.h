#pragma once
// The outer ear: the rim rolling round its top and back, the inner ridge, the bowl before the canal
// with the small flap in front of it, and the soft lobe, as relief on a plate that stands off the side
// of the head. The front of the relief is seen along the skin grid's rays, so nothing there overhangs;
// the upper back of the rim stands free over a gap, which the mesh follows along the grid's rows.
#include "Vec3.h"

#include <array>

namespace modelgen {

// The head's field value `head` at p with both ears joined to it and their canals sunk into it.
double withEars(double head, const Vec3& p);

// The left ear's own frame: the mouth of its canal and unit axes across its plate (backwards), along it
// (upwards, leaning back at the top) and out of its outer face, which turns forwards.
struct EarAxes {
    Vec3 canal;
    Vec3 back, up, out;
};
const EarAxes& leftEarAxes();

// Corners of a box round the left ear (x > 0); the right ear is its mirror image.
std::array<Vec3, 8> leftEarBoxCorners();

} // namespace modelgen
