#include "BrowShape.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr Swelling kForeheadFullness{0.35, {0.0, 6.0, 8.0}, {16.0, 6.0, 3.0}};

// The brow's arc round the forehead, seen from above: its centre's depth, its outer radius and its thickness.
constexpr double kArcCentre = 1.8, kArcRadius = 7.2, kThickness = 1.0;
// How far its middle lies below the brow line, and its section's heights above and below that middle.
constexpr double kBelowBrowLine = 0.2, kHeightAbove = 1.8, kHeightBelow = 1.1;
// Where it ends over the eye's outer corner, and the rounding of that end.
constexpr double kHalfWidth = 5.6, kEndRounding = 0.8;

} // namespace

// The forehead swells forwards above the brow, so that it runs on up from the brow's top in one convex curve
// (HeadMesh.ForeheadIsConvexFromTheBrowToTheHairline); the cranium alone lies back there, and would meet the
// brow's top in a shallow groove across the forehead.
double foreheadFullness(const Vec3& p)
{
    return swellingAt(kForeheadFullness, p);
}

double browRidge(const Vec3& p)
{
    // The brow follows the forehead's curve round to the temples instead of standing across the face as a
    // bar. Its section is tall above, so that it runs up into the forehead without a groove, and short
    // below, where it overhangs the eye.
    const double radial = std::hypot(p.x, p.z - kArcCentre) - (kArcRadius - kThickness);
    const double dy = p.y - (anatomy::browHeight - kBelowBrowLine);
    const double height = dy > 0.0 ? kHeightAbove : kHeightBelow;
    const double arc = (std::hypot(dy / height, radial / kThickness) - 1.0) * kThickness;
    // It ends over the outer corner of the eye, where the temple begins.
    return smoothIntersect(arc, std::abs(p.x) - kHalfWidth, kEndRounding);
}

} // namespace modelgen
