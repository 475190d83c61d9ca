#pragma once
// Where the mean head's hair meets its skin: a curved line that sweeps back at the temples, comes down in
// front of each ear as a tapering sideburn, curves round above and behind the ear and runs low to the nape.
#include "modelgen/common/Vec3.h"

namespace modelgen::paint {

// How densely hair covers the skin at p, 0..1: it thins out over a few millimetres across the line, which
// wanders a little, as real hairlines do.
double hairCover(const Vec3& p);

} // namespace modelgen::paint
