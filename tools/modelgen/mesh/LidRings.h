#pragma once
// The skin round an eye, between the skin grid's rectangle round the eye and the lid margin: rings laid
// along the lids, so that the crease over the upper lid and the groove under the lower one each run along
// a ring instead of across the spokes, and close together where the skin bends.
#include "modelgen/shape/EyeOpening.h"
#include "RayGrid.h"

#include <vector>

namespace modelgen {

struct LidPoint {
    Vec3 position;
    GridParam param;
};

struct LidRings {
    // rings[r][k]: ring r on spoke k, from just inside the rectangle (r = 0) to the lid margin, which lies on
    // the eyeball.
    std::vector<std::vector<LidPoint>> rings;
    std::vector<EyeAngles> rim; // each spoke's point on the margin, in left-eye angles
};

// The left eye's rings inside the rectangle's perimeter, one spoke per perimeter point.
LidRings layLeftLidRings(const std::vector<LidPoint>& perimeter);

// Whether the quad a, b, c, d between two rings, wound to face out of the skin, is split along a-c, as every
// quad is unless b-d follows the skin better where a-c does not: across the end of the air under the fold
// neighbouring spokes differ.
bool splitsAlongFirstDiagonal(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

// The right eye's rings, the mirror image of the left eye's point by point.
LidRings mirroredLidRings(const LidRings& left);

} // namespace modelgen
