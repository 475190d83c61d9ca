#pragma once
// The skin of the left nostril's opening, laid in rings that follow its rim. Seen from outside, the rim of an
// opening is an edge where the skin turns up into the nose in a millimetre; a lattice of points found along
// rays steps from the rim straight onto the roof and lids the opening with a few large triangles, whose slope
// shades the rim and the tip's underside as if they leant into it. Sections of the skin in half-planes about
// the nostril's axis run from its roof down the wall, round the rim and out over the underside, and rings of
// points along them lie on the wall, either side of the rim and on it, and half-way on from the rim to the loop.
#include "HeadMesh.h"

#include <vector>

namespace modelgen {

// Angles about the left nostril's axis, seen from below.
class NostrilAngle {
public:
    NostrilAngle();
    double operator()(const Vec3& p) const;
    // How far p lies from the axis.
    double radius(const Vec3& p) const;
    // The unit direction out from the axis at an angle.
    Vec3 outwards(double angle) const;

private:
    Vec3 opening_, up_, across_, along_;
};

struct NostrilLining {
    Vec3 pole; // where the axis meets the roof
    // [ring][section], from the pole outwards and in order of angle about the axis: the rings up the wall,
    // the rim's ring, then those outside it.
    std::vector<std::vector<Vec3>> rings;
    // Each ring point's share of the texture's way from the pole to the loop.
    std::vector<std::vector<double>> textureShares;
    std::vector<double> angles; // the sections'
};

// Lines the left nostril inside the `loop` of skin points round it, which every section's end must reach
// and which, seen along the axis, must enclose the opening and be star-shaped about the axis.
NostrilLining lineLeftNostril(const std::vector<Vec3>& loop);

// The lining's triangles, wound either way: the pole is vertex `first`, ring k's point m is vertex
// first + 1 + k * sections + m, and the strip zips the outermost ring to the vertices `loop` at `loopPoints`,
// in order of angle about the axis.
std::vector<Triangle> liningTriangles(const NostrilLining& lining, int first, const std::vector<int>& loop,
                                      const std::vector<Vec3>& loopPoints);

} // namespace modelgen
