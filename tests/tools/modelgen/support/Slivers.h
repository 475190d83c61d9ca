#pragma once
// How near a triangle comes to a sliver, for checks that a mesh has none where its rows bunch up.
#include "modelgen/mesh/HeadMesh.h"

#include <vector>

// The sine of the triangle's smallest angle (or of its largest, if that is nearer 180 degrees): small for a
// sliver either way.
double smallestSine(const std::vector<modelgen::Vec3>& p, const modelgen::Triangle& t);
