#pragma once
// The neck: a column that is narrower than the head from the front and deeper towards its base, with the
// two muscles from behind the ears to the top of the breastbone as soft ridges, the hollow between their
// lower ends, a slight bump of the throat's cartilage, and a cut under it that rises towards the back.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// Distance-like field of the neck's solid (negative inside), from the cut up to inside the skull.
double neck(const Vec3& p);

// The unit normal of the cut under the neck, out of the neck: down and forwards, as the cut rises backwards.
Vec3 neckCutNormal();

// How far p lies above the cut under the neck, straight up.
double heightAboveNeckCut(const Vec3& p);

// How far the thyroid cartilage stands out of the front of the throat at p, 1 at its top on the midline:
// its two plates meet there at an angle, so that level sections across it come to a point, and the notch
// between their upper edges dips into its top.
double thyroidProminence(const Vec3& p);

// How far a larger larynx carries the front of the throat forwards at p, 1 on the midline: smooth and broad,
// from under the jaw to the neck's base.
double larynxFront(const Vec3& p);

} // namespace modelgen
