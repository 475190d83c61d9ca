/*
 * Finds the nose tip, chin and both lips as the foremost midline points in bands of height. It
 * then measures how far each lip stands from the nose-to-chin line in the side view, and how far
 * the lower lip reaches past the chin.
 */
#include "LipProfile.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/mesh/MeshRay.h"

#include <cmath>

using namespace modelgen;

namespace {

// The most forward point of the midline between two heights, as a level camera at the side sees it.
Vec3 foremost(const MeshPart& skin, double low, double high)
{
    // Starts behind any point, so a band that no ray hits returns x 0, height `low` and this
    // reach.
    Vec3 best{0.0, low, -1e9};
    for (double y = low; y <= high; y += 0.05)
        if (const std::optional<MeshHit> hit = castFromFront(skin, 0.0, y))
            if (pointOf(skin, *hit).z > best.z)
                best = pointOf(skin, *hit);
    return best;
}

} // namespace

LipProfile lipProfile(const MeshPart& skin)
{
    constexpr double kStomion = anatomy::stomionHeight;
    const Vec3 noseTip = foremost(skin, kStomion + 1.0, 0.0);
    const Vec3 chin = foremost(skin, anatomy::pogonionHeight - 1.5, anatomy::pogonionHeight + 1.0);
    const Vec3 upper = foremost(skin, kStomion + 0.05, anatomy::upperLipTop);
    const Vec3 lower = foremost(skin, anatomy::pogonionHeight + 1.0, kStomion - 0.2);
    const auto ahead = [&](const Vec3& p) {
        return aheadOfNoseChinLine({noseTip.y, noseTip.z}, {chin.y, chin.z}, {p.y, p.z});
    };
    return {ahead(upper), ahead(lower), lower.z - chin.z};
}

double aheadOfNoseChinLine(const ProfilePoint& noseTip, const ProfilePoint& chin, const ProfilePoint& p)
{
    const double dy = chin.height - noseTip.height, dr = chin.reach - noseTip.reach, span = std::hypot(dy, dr);
    // This is the 2D cross product of p's offset with the line's direction, over the line's
    // length. With nose tip (0, 0) and chin (-6, 0), dy is -6 and dr is 0, so p at (-3, 1) gives
    // (0 + 6) / 6 = 1 cm ahead.
    return ((p.height - noseTip.height) * dr - (p.reach - noseTip.reach) * dy) / span;
}
