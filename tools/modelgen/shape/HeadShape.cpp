#include "HeadShape.h"

#include "BrowShape.h"
#include "CheekShape.h"
#include "CraniumAndJaw.h"
#include "EarShape.h"
#include "EyeRegion.h"
#include "LipBorders.h"
#include "MouthShape.h"
#include "NeckShape.h"
#include "NoseShape.h"
#include "SmoothJoin.h"

#include <cmath>

namespace modelgen {

namespace {

// The fillets (cm) that join the parts: the cranium to the jaw, broader by kLowerCheekFillet below the cheekbones
// (where kLowerCheekSides, kLowerCheekHeights and kLowerCheekDepths meet); the neck, broader by kNapeFillet
// round the nape; the brow, the cheekbones, the lips and the nose.
constexpr double kJawFillet = 2.0, kLowerCheekFillet = 1.0;
constexpr Ramp kLowerCheekSides{2.0, 5.0}, kLowerCheekHeights{-2.0, -5.0}, kLowerCheekDepths{7.0, 4.0};
constexpr double kNeckFillet = 1.2, kNapeFillet = 1.0;
constexpr Ramp kNapeDepths{2.0, -3.0};
constexpr double kBrowFillet = 1.1, kCheekboneFillet = 1.6, kLipsFillet = 0.45, kNoseFillet = 1.2;

// The step of the normal's central differences (cm).
constexpr double kNormalStep = 1e-4;
// The march in from outside the head (cm), and how often its crossing is halved.
constexpr double kMarchStep = 0.05;
constexpr int kCrossingHalvings = 30;

} // namespace

double headField(const Vec3& at)
{
    // The face round the mouth follows the dental arch; the nose, the ears and the eyes stay where they are.
    const Vec3 p = alongTheArch(at);
    // Below the cheekbones the cranium runs into the jaw with a broad fillet (a narrow one shows in a side
    // light as a line from below the ear to the chin), but not at the front, where the cheeks meet the mouth.
    // Not broader, or it fills the hollow under the cheekbone.
    const double lowerCheek = smoothstep(kLowerCheekSides, std::abs(p.x)) * smoothstep(kLowerCheekHeights, p.y) *
                              smoothstep(kLowerCheekDepths, p.z);
    double d = smoothUnion(cranium(p), jaw(p), kJawFillet + kLowerCheekFillet * lowerCheek);
    // A broad fillet round the nape, a narrower one where the throat meets the underside of the chin.
    d = smoothUnion(d, neck(p), kNeckFillet + kNapeFillet * smoothstep(kNapeDepths, p.z));
    d = smoothUnion(d, browRidge(p), kBrowFillet) + templeRecess(p) - foreheadFullness(p);
    d = smoothUnion(d, cheekbones(p), kCheekboneFillet) - cheekFullness(p) + cheekUnderEye(p) + lowerCheekSetBack(p);
    d -= chinFront(p);
    // A narrow fillet round the lips: a broad one would raise the skin round them into a muzzle.
    d = smoothUnion(d, lips(p), kLipsFillet) - mouthRelief(p) - lipRelief(p);
    d = openNostrils(smoothUnion(d, nose(at), kNoseFillet) + alarGroove(at), at);
    d = withEars(d, at);
    return eyeRegion(at, d);
}

// The outward unit normal of the head's surface at p.
Vec3 surfaceNormal(const Vec3& p)
{
    constexpr double h = kNormalStep;
    return normalized({headField(p + Vec3{h, 0, 0}) - headField(p - Vec3{h, 0, 0}),
                       headField(p + Vec3{0, h, 0}) - headField(p - Vec3{0, h, 0}),
                       headField(p + Vec3{0, 0, h}) - headField(p - Vec3{0, 0, h})});
}

Vec3 outerSurfacePoint(const Vec3& origin, const Vec3& dir, double from)
{
    // March inwards from outside the head to the first inside sample, then bisect the crossing.
    constexpr double kStep = kMarchStep;
    double outside = from;
    double inside = 0.0;
    for (double t = from; t > 0.0; t -= kStep) {
        if (headField(origin + dir * t) < 0.0) {
            inside = t;
            break;
        }
        outside = t;
    }
    return skinCrossing(origin, dir, inside, outside, kCrossingHalvings);
}

Vec3 skinCrossing(const Vec3& origin, const Vec3& dir, double inside, double outside, int halvings)
{
    for (int i = 0; i < halvings; ++i) {
        const double mid = 0.5 * (inside + outside);
        (headField(origin + dir * mid) < 0.0 ? inside : outside) = mid;
    }
    return origin + dir * (0.5 * (inside + outside));
}

} // namespace modelgen
