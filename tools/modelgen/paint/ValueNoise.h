#pragma once
// Smooth noise by position on the head, for the skin's mottling and the hair's streaks. Values
// lie on a lattice and are blended between its points, so the noise has no direction or period of its
// own: sums of sines show as a regular mesh of diamonds on the skin.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// In [-1, 1], varying over about `cell` centimetres; `seed` picks one of many unrelated fields.
double valueNoise(const Vec3& p, double cell, unsigned seed = 0);

} // namespace modelgen
