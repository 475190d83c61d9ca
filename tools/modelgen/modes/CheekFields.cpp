// The designed shape fields of the cheeks and the jowls.
#include "DesignedShapeFields.h"
#include "ShapeFieldGroups.h"
#include "ShapeFieldParts.h"

#include "modelgen/shape/Anatomy.h"

#include <cmath>

namespace modelgen::shapefields {

constexpr double kCheekboneRadiusDown = 3.0, kCheekboneRadiusUp = 1.8, kCheekboneOut = 0.2, kCheekboneForward = 0.16;
constexpr double kCheekboneRadiusX = 2.2, kCheekboneRadiusZ = 2.4;
// The change fades more slowly down the cheek than up it: fading as fast both ways, a wider cheekbone would stand
// out over the cheek as a knob in the far cheek's outline and a narrower one would leave a hollow under it.
Vec3 cheekbones(const Vec3& p)
{
    const double radiusDown = p.y < anatomy::leftCheekboneModeCentre.y ? kCheekboneRadiusDown : kCheekboneRadiusUp;
    return Vec3{kCheekboneOut * sign(p.x), 0.0, kCheekboneForward} *
           sideBump(p, anatomy::leftCheekboneModeCentre, {kCheekboneRadiusX, radiusDown, kCheekboneRadiusZ});
}

constexpr double kCheekPadding = 0.2, kChinPadding = 0.25;
// A full face pads the chin too, so that fuller cheeks do not stand the lips out over a lean chin.
Vec3 cheekFullness(const Vec3& p)
{
    return outwards(p) * (kCheekPadding * cheekBump(p) + kChinPadding * chinBump(p));
}

constexpr Ellipsoid kJowlsRegion{{4.4, -9.2, 3.4}, {3.2, 2.8, 3.4}};
constexpr Ramp kJowlsSides{0.0, 3.0};
// The soft tissue of the lower cheek sags over the jaw line in front of its angle and hangs below it beside the
// chin, which its ligament holds. It slides straight down the side of the face, along the skin, so that it shows
// only where the jaw's edge turns under and adds little curvature
// (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks).
Vec3 jowls(const Vec3& p)
{
    const double jawLine = sideBump(p, kJowlsRegion) * smoothstep(kJowlsSides, std::abs(p.x));
    return Vec3{0.0, -jawLine, 0.0};
}

} // namespace modelgen::shapefields
