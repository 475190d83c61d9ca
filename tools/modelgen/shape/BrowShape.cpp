#include "BrowShape.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

// The forehead swells forwards above the brow, so that it runs on up from the brow's top in one convex curve
// (HeadMesh.ForeheadIsConvexFromTheBrowToTheHairline); the cranium alone lies back there, and would meet the
// brow's top in a shallow groove across the forehead.
double foreheadFullness(const Vec3& p)
{
    return 0.35 * swelling(p - Vec3{0.0, 6.0, 8.0}, {16.0, 6.0, 3.0});
}

double browRidge(const Vec3& p)
{
    // The brow follows the forehead's curve round to the temples instead of standing across the face as a
    // bar. Its section is tall above, so that it runs up into the forehead without a groove, and short
    // below, where it overhangs the eye.
    constexpr double kArcCentre = 1.8, kArcRadius = 7.2, kThickness = 1.0;
    const double radial = std::hypot(p.x, p.z - kArcCentre) - (kArcRadius - kThickness);
    const double dy = p.y - (anatomy::browHeight - 0.2);
    const double height = dy > 0.0 ? 1.8 : 1.1;
    const double arc = (std::hypot(dy / height, radial / kThickness) - 1.0) * kThickness;
    // It ends over the outer corner of the eye, where the temple begins.
    return smoothIntersect(arc, std::abs(p.x) - 5.6, 0.8);
}

} // namespace modelgen
