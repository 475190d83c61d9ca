#include "FaceRegions.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "Hairline.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/LipBorders.h"
#include "modelgen/common/PiecewiseLinear.h"
#include "modelgen/common/SegmentFoot.h"

#include <algorithm>
#include <cmath>

namespace modelgen::paint {

namespace {

// The beard's upper edge by distance from the midline: just under the nose across the upper lip, down round
// the mouth's corners, and up the cheek to the sideburn in front of the ear.
double beardEdgeHeight(double x)
{
    static const Knot knots[] = {{0.0, -4.6}, {1.4, -4.7}, {2.5, -5.6}, {3.4, -5.8},
                                 {4.8, -4.8}, {6.2, -3.0}, {7.4, -1.4}};
    return piecewiseLinear(knots, x);
}

} // namespace

double alongFold(const Vec3& p, double ax, double ay, double bx, double by, double width)
{
    const SegmentFoot foot = footOnSegment({std::abs(p.x), p.y}, {ax, ay}, {bx, by});
    return gaussian(foot.distance, width) * smoothstep(-0.15, 0.2, foot.lineShare) *
           (1.0 - smoothstep(0.8, 1.15, foot.lineShare));
}

double hair(const Vec3& p)
{
    // The line keeps clear of the ears; the gap behind a free ear stays bare whatever its course.
    return hairCover(p) * (1.0 - behindEars(p));
}

double skin(const Vec3& p)
{
    return 1.0 - hair(p);
}

namespace {

// How far along the brow x lies: 0 at its inner end, 1 at its outer.
double alongBrow(double x)
{
    return (std::abs(x) - 0.9) / 4.7;
}

} // namespace

double browHalfWidth(double x)
{
    return 0.36 - 0.2 * std::clamp(alongBrow(x), 0.0, 1.0);
}

double brows(const Vec3& p)
{
    const double x = std::abs(p.x);
    if (p.z < 4.0 || x < 0.8 || x > 6.0)
        return 0.0;
    const double f = alongBrow(x);
    const double centre = 1.85 + 0.55 * std::sin(kPi * std::clamp(f, 0.0, 1.0) * 0.85);
    const double halfWidth = browHalfWidth(x);
    const double across = 1.0 - smoothstep(halfWidth * 0.6, halfWidth * 1.25, std::abs(p.y - centre));
    const double along = smoothstep(-0.05, 0.08, f) * (1.0 - smoothstep(0.9, 1.05, f));
    return across * along;
}

double lips(const Vec3& p)
{
    if (p.z < 7.0)
        return 0.0;
    // The red ends on the ridge along each border, within half a millimetre, as a person's does: a soft edge
    // blurred the two lips into one pink shape, and an edge that followed the lips' field lay a millimetre or
    // two off the shape's border.
    const double x = std::abs(p.x);
    return smoothstep(0.0, 0.05, upperLipBorder(x) - p.y) * smoothstep(0.0, 0.05, p.y - lowerLipBorder(x));
}

double beard(const Vec3& p)
{
    const double edge = beardEdgeHeight(std::abs(p.x));
    // Sharp under the nose, where the upper lip's stubble starts at the nostrils; softer over the cheeks.
    const double fade = 0.5 + 0.6 * smoothstep(1.2, 3.0, std::abs(p.x));
    const double below = smoothstep(edge, edge - fade, p.y) * (1.0 - smoothstep(-11.5, -13.5, p.y));
    return below * smoothstep(-1.0, 2.5, p.z) * (1.0 - lips(p));
}

double cheeks(const Vec3& p)
{
    const Vec3 s{std::abs(p.x), p.y, p.z};
    return gaussian(length(s - anatomy::leftCheekPaintCentre), 1.8);
}

double underEyes(const Vec3& p)
{
    const Vec3 s{std::abs(p.x), p.y, p.z};
    return gaussian(length(s - Vec3{3.1, -1.35, 7.2}), 0.85) * smoothstep(5.5, 6.8, p.z);
}

double eyeSurround(const Vec3& p)
{
    const Vec3 s{std::abs(p.x), p.y, p.z};
    const Vec3 d = s - Vec3{3.1, 0.25, 6.6};
    // An oval round the eye, from the brow's lower edge to the top of the cheek, widest across.
    const double r = std::sqrt(d.x * d.x / 3.2 + d.y * d.y / 1.6 + d.z * d.z / 2.0);
    return (1.0 - smoothstep(0.6, 1.15, r)) * (1.0 - brows(p));
}

double jawShadow(const Vec3& p)
{
    // The band along the lower edge of the jaw and the skin just under it.
    const double x = std::abs(p.x);
    const double edge = anatomy::gonionHeight - 2.5 + 2.3 * smoothstep(0.5, 5.5, x);
    return gaussian(p.y - edge, 1.3) * smoothstep(-1.0, 2.0, p.z) * (1.0 - lips(p));
}

double noseToMouthFolds(const Vec3& p)
{
    // From above the nostril wing down and out past the mouth corner.
    return alongFold(p, 2.2, -4.2, 3.1, -7.3, 0.3) * smoothstep(4.5, 6.0, p.z);
}

double mouthToJawFolds(const Vec3& p)
{
    // From just below the mouth corner down and a little out towards the jaw's border; broader than the
    // fold above, as the cheek sags over it rather than creasing.
    return alongFold(p, 2.75, -7.2, 3.2, -9.2, 0.45) * smoothstep(3.5, 5.0, p.z);
}

double ears(const Vec3& p)
{
    const Vec3 s{std::abs(p.x), p.y, p.z};
    const Vec3 d = s - anatomy::leftEarPaintCentre;
    return 1.0 - smoothstep(0.75, 1.05, std::sqrt(d.x * d.x / 4.0 + d.y * d.y / 12.0 + d.z * d.z / 4.4));
}

} // namespace modelgen::paint
