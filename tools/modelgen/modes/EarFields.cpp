// The designed shape fields of the ears: their size and how far they stand out.
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/shape/Anatomy.h"

namespace modelgen::shapefields {

// The whole ear grows about its root, so that a small ear keeps its relief and stays joined on where it was.
Vec3 earSize(const Vec3& p)
{
    return (p - onSideOf(p, anatomy::leftEarRoot)) * earShare(p);
}

// Ear protrusion raises or sinks the ear's base, with the head round it, as far as it moves a point this high
// (cm) on the ear. The mode's deviation, spent on the ear's height alone, would take the ear's rim 1.5 times its
// height over the head at the low end, into the head; with the base it comes down to a third of that height.
constexpr double kEarBaseLift = 1.0;
// The ear stands further out from the side of the head, or lies closer to it, by a share of its height over it, on
// a base that rises or sinks with the head round it; the ear's relief moves with it, so its canal keeps its depth.
Vec3 earProtrusion(const Vec3& p)
{
    return onSideOf(p, kHeadSideNormal) * ((kEarBaseLift + heightOverHeadSide(p)) * earShare(p));
}

} // namespace modelgen::shapefields
