#pragma once
// The outer ear: the rim rolling round its top and back, the inner ridge, the bowl before the canal
// with the small flap in front of it, and the soft lobe, as relief on a plate that stands off the side
// of the head. The rim stands free of the head over a gap from the top round the back to the lobe, which
// hangs free below; the mesh follows the skin there along sections that fan out from the canal.
#include "modelgen/common/Vec3.h"

#include <array>

namespace modelgen {

// The head's field value `head` at p with both ears joined to it and their canals sunk into it.
double withEars(double head, const Vec3& p);

// How much p lies behind either ear where it stands free, in the gap or on the head just past the ear's
// outline, where no hair grows (1 there, 0 away from the ears).
double behindEars(const Vec3& p);

// How far p lies down either ear's canal from the bowl's floor at its mouth (cm; 0 elsewhere), for darkening
// what no light reaches: the canal's floor faces out of the ear and would catch a frontal light.
double earCanalDepth(const Vec3& p);

// The left ear's own frame: the mouth of its canal and unit axes across its plate (backwards), along it
// (upwards, leaning back at the top) and out of its outer face, which turns forwards.
struct EarAxes {
    Vec3 canal;
    Vec3 back, up, out;
};
const EarAxes& leftEarAxes();

// Outline of the ear's plate, in its frame from the canal (cm): an oval round (centreU, centreV), which
// narrows into the lobe below the centre.
struct EarPlateOval {
    double centreU, centreV;
    double halfWidth, halfLength; // across and along the plate
};
inline constexpr EarPlateOval kEarPlateOval{1.0, 0.5, 1.72, 3.1};

// Corners of a box round the left ear (x > 0); the right ear is its mirror image.
std::array<Vec3, 8> leftEarBoxCorners();

// The unit direction from anatomy::rayCentre down the left ear's canal, which runs along it.
Vec3 leftEarCanalAxis();
// Whether p lies on the outer side of the left ear's rim or beyond it, seen across the ear's plate, and not
// sunk into the head.
bool pastLeftEarRim(const Vec3& p);
// How far p lies outside the left ear's outline across its plate (cm; negative inside).
double leftEarOutlineDistance(const Vec3& p);
// The point of the left ear's outline at `angle` round it (0 at the back, pi/2 at the top), on its plate where
// the plate stands further out at the top and behind the bowl.
Vec3 leftEarOutline(double angle);

} // namespace modelgen
