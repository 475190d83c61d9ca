#include "CraniumAndJaw.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

// A rounder-topped ellipsoid (exponent 2.5): the skull is broad above the temples.
double cranium(const Vec3& p)
{
    const Vec3 d = p - anatomy::craniumCentre;
    // The temples draw in below the brow, so that the cheekbones are the widest part of the face.
    const Vec3 r{7.6 * (1.0 - 0.065 * smoothstep(2.0, -3.0, p.y)), 8.7, 9.6};
    // |t|^2.5 without a general power, which is slow on some runtimes.
    const auto power = [](double t) { return t * t * std::sqrt(std::abs(t)); };
    const double n = std::pow(power(d.x / r.x) + power(d.y / r.y) + power(d.z / r.z), 0.4);
    return (n - 1.0) * r.x;
}

// Lower face and jaw: an ellipsoid that narrows towards the chin, with the angles of the jaw swelling at the
// back of its lower edge and the chin filling its lower front.
double jaw(const Vec3& p)
{
    // It narrows from just under the cheekbones down to the chin, so that the face is widest at the cheekbones
    // and not full to the jaw line; at the front only from lower down, or the mouth's corners turn sideways.
    // It narrows less at the back, towards the angles of the jaw; and below the lips less at the front too, so
    // that the chin is broad across its front: a chin that narrowed to a point would leave the mouth standing
    // ahead of the lower face as a muzzle in three-quarter view (HeadMesh.MouthSitsInTheLowerFaceWithoutAMuzzle).
    const double onset = -1.0 - 2.0 * smoothstep(2.0, 6.0, p.z);
    const double front = 0.25 - 0.4 * smoothstep(-7.5, -9.5, p.y);
    const double taper = 1.0 - 0.3 * smoothstep(onset, -11.0, p.y) * (0.75 + front * smoothstep(1.0, 6.0, p.z));
    // Its front leans forwards below the mouth, so that the chin grows out of it instead of standing on it;
    // less at the sides, where a forward lean rounds the lower cheek into jowls.
    const double below = -7.0 - p.y;
    const double lean = -0.3 * (1.0 - 0.6 * smoothstep(3.0, 5.5, std::abs(p.x))) *
                        (below > 0.0 ? below + std::log1p(std::exp(-below)) : std::log1p(std::exp(below)));
    const double face = ellipsoid({p.x / taper, p.y, p.z + lean}, {0.0, -4.3, 1.6}, {6.2, 7.4, 7.0});
    // Below the cheekbones the side of the face falls back towards the ear, so that the face narrows from the
    // cheekbones to the mouth; a full ellipsoid there stands out beside the mouth as a muzzle.
    const double fallBack =
        0.7 * smoothstep(3.2, 6.0, std::abs(p.x)) * smoothstep(1.0, 5.5, p.z) * smoothstep(-2.0, -5.5, p.y);
    // Swellings, not solids joined on: a joined solid's fillet shows as a line from the ear to the chin.
    const double angles = 0.45 * swelling(leftSide(p) - Vec3{4.6, -9.0, 1.0}, {1.5, 4.0, 3.0});
    const double chin = 0.8 * swelling(p - Vec3{0.0, -11.0, 6.4}, {8.0, 1.5, 2.0});
    // The underside is cut near level, rising towards the sides, so that the chin ends at a rounded edge
    // (where the frontal outline shows its end) and the underside runs back to the throat.
    const double underside = -11.8 + 0.12 * p.x * p.x - p.y;
    return smoothIntersect(face + fallBack - angles - chin, underside, 0.8);
}

// The front of the chin, flat across its middle, and a soft groove between it and the lower lip, so that the
// chin reads as its own shape with a soft point; a deeper groove would set the chin back under the lips as a knob
// (HeadMesh.MouthSitsInTheLowerFaceWithoutAMuzzle). Broad
// enough to carry the lower face under the lips, but falling off gently at its sides: a flat front with steep sides
// stands out as a knob on a woman's narrower jaw.
double chinFront(const Vec3& p)
{
    const Vec3 d = p - anatomy::chinFrontCentre;
    const double across = d.x * d.x / 3.8;
    const double front = 0.52 * std::exp(-(across * std::sqrt(across) + d.y * d.y / 1.4 + d.z * d.z / 2.5));
    const double groove =
        0.24 * swelling(p - Vec3{0.0, anatomy::chinGrooveHeight, anatomy::chinFrontCentre.z}, {2.5, 0.4, 3.0});
    return front - groove;
}

} // namespace modelgen
