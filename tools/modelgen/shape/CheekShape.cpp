#include "CheekShape.h"

#include "Anatomy.h"
#include "SmoothJoin.h"
#include "SolidPrimitives.h"

#include <cmath>

namespace modelgen {

// The face turns back round the outer corners of the eyes towards the temples, instead of running on as a
// broad plate to the sides of the head. Added to the field as a relief (cm), fading out behind the face.
double templeRecess(const Vec3& p)
{
    const double x = std::abs(p.x);
    const double temples = 0.4 * smoothstep(4.6, 6.3, x) * gaussian(p.y - 1.2, 2.8) * smoothstep(4.5, 6.5, p.z);
    // Below the eyes the cheek turns back from under the pupil, so that only the cheekbone stands out.
    const double cheeks = 0.4 * smoothstep(3.2, 5.6, x) * gaussian(p.y + 2.0, 1.6) * smoothstep(5.0, 7.0, p.z);
    return temples + cheeks;
}

double cheekbones(const Vec3& p)
{
    return ellipsoid(leftSide(p), anatomy::leftCheekboneCentre, {2.0, 1.5, 1.8});
}

// The cheek under the eye beside the nose lies back a little, so that it does not swell level with the
// nose's sides. Added to the field as a relief (cm).
double cheekUnderEye(const Vec3& p)
{
    return 0.2 * swelling(leftSide(p) - Vec3{2.2, -2.2, 8.4}, {0.8, 1.5, 1.5});
}

// The soft fullness of the cheeks between the cheekbones and the mouth, added to the face as a swelling
// so that it runs into the lips and the sides of the nose without a seam. Slight: a fuller one rounds the
// lower cheek out beside the mouth.
double cheekFullness(const Vec3& p)
{
    return 0.3 * swelling(leftSide(p) - anatomy::leftCheekFatCentre, {5.0, 5.0, 4.0});
}

// Beside the mouth's corners, at the lips' height, the lower cheek lies back a little, so that in three-quarter
// view the outline there stands less far ahead of the chin: standing out over a narrow chin, it read as a muzzle.
// It grows from the outer edge of the corners' hollows and fades out behind the face, so that no groove parts it
// from the mouth. Added to the field as a relief (cm).
double lowerCheekSetBack(const Vec3& p)
{
    return 0.12 * smoothstep(2.8, 4.8, std::abs(p.x)) * gaussian(p.y + 7.0, 1.6) * smoothstep(3.5, 6.0, p.z);
}

} // namespace modelgen
