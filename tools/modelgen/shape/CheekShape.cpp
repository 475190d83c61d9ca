#include "CheekShape.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

namespace {

// How far the temples and the cheeks below the eyes turn back (cm), and where.
constexpr double kTempleRecess = 0.4, kUnderEyeRecess = 0.4;
constexpr Ramp kTempleSides{4.6, 6.3}, kTempleDepths{4.5, 6.5};
constexpr Band kTempleHeights{1.2, 2.8};
constexpr Ramp kUnderEyeSides{3.2, 5.6}, kUnderEyeDepths{5.0, 7.0};
constexpr Band kUnderEyeHeights{-2.0, 1.6};

constexpr Vec3 kCheekboneRadii{2.0, 1.5, 1.8};
constexpr Swelling kCheekBesideNose{0.2, {2.2, -2.2, 8.4}, {0.8, 1.5, 1.5}};
constexpr double kCheekFullness = 0.3;
constexpr Vec3 kCheekFullnessSpread{5.0, 5.0, 4.0};

// How far the lower cheek lies back beside the mouth's corners (cm), and where.
constexpr double kLowerCheekSetBack = 0.12;
constexpr Ramp kLowerCheekSides{2.8, 4.8}, kLowerCheekDepths{3.5, 6.0};
constexpr Band kLowerCheekHeights{-7.0, 1.6};

} // namespace

// The face turns back round the outer corners of the eyes towards the temples, instead of running on as a
// broad plate to the sides of the head. Added to the field as a relief (cm), fading out behind the face.
double templeRecess(const Vec3& p)
{
    const double x = std::abs(p.x);
    const double temples =
        kTempleRecess * smoothstep(kTempleSides, x) * gaussian(kTempleHeights, p.y) * smoothstep(kTempleDepths, p.z);
    // Below the eyes the cheek turns back from under the pupil, so that only the cheekbone stands out.
    const double cheeks = kUnderEyeRecess * smoothstep(kUnderEyeSides, x) * gaussian(kUnderEyeHeights, p.y) *
                          smoothstep(kUnderEyeDepths, p.z);
    return temples + cheeks;
}

double cheekbones(const Vec3& p)
{
    return ellipsoid(leftSide(p), anatomy::leftCheekboneCentre, kCheekboneRadii);
}

// The cheek under the eye beside the nose lies back a little, so that it does not swell level with the
// nose's sides. Added to the field as a relief (cm).
double cheekUnderEye(const Vec3& p)
{
    return swellingAt(kCheekBesideNose, leftSide(p));
}

// The soft fullness of the cheeks between the cheekbones and the mouth, added to the face as a swelling
// so that it runs into the lips and the sides of the nose without a seam. Slight: a fuller one rounds the
// lower cheek out beside the mouth.
double cheekFullness(const Vec3& p)
{
    return swellingAt({kCheekFullness, anatomy::leftCheekFatCentre, kCheekFullnessSpread}, leftSide(p));
}

// Beside the mouth's corners, at the lips' height, the lower cheek lies back a little, so that in three-quarter
// view the outline there stands less far ahead of the chin: standing out over a narrow chin, it would read as a muzzle.
// It grows from the outer edge of the corners' hollows and fades out behind the face, so that no groove parts it
// from the mouth. Added to the field as a relief (cm).
double lowerCheekSetBack(const Vec3& p)
{
    return kLowerCheekSetBack * smoothstep(kLowerCheekSides, std::abs(p.x)) * gaussian(kLowerCheekHeights, p.y) *
           smoothstep(kLowerCheekDepths, p.z);
}

} // namespace modelgen
