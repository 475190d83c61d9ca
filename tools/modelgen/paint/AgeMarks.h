#pragma once
// The marks that age leaves on the skin's colour: fine lines round the eyes, on the forehead and above
// the upper lip, and brown spots where the sun reaches the face. Weights are 0..1 by position on the
// mean head, mirror-symmetric, as the texture modes are.
#include "modelgen/common/ColourImage.h"
#include "modelgen/common/Vec3.h"

namespace modelgen::paint {

double fineLines(const Vec3& p);
double ageSpots(const Vec3& p);

// The colour changes of one standard deviation of each: the lines a shade in their creases, the spots a
// light brown, darkening blue most.
Rgb fineLineShade(const Vec3& p);
Rgb ageSpotColour(const Vec3& p);

} // namespace modelgen::paint
