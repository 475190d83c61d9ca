#include "MouthShape.h"

#include "Anatomy.h"
#include "HeadShape.h"
#include "SmoothJoin.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// One lip: a roll swept across the mouth from the middle (x = 0) to its corner (x = reach). `section`
// gives, for a distance x from the middle, the roll's cross-section in the (y, z) plane.
struct LipSection {
    double top, middle, bottom; // heights of its upper edge, of its centre line and of its lower edge
    double front;               // z of its most forward point
    double depth;               // half its thickness front to back
    double lean;                // z gained per unit of height: > 0 leans the top forwards
};

template <typename SectionF>
double lipRoll(const Vec3& p, double reach, SectionF section)
{
    const double x = std::abs(p.x);
    const LipSection s = section(std::min(x, reach));
    // Above and below its centre line the roll may be of different heights; one scale for both keeps the
    // field continuous across it.
    const double dy = p.y - s.middle;
    const double halfHeight = dy > 0.0 ? s.top - s.middle : s.middle - s.bottom;
    const double scale = std::min(0.5 * (s.top - s.bottom), s.depth);
    const double dz = p.z - (s.front - s.depth) - s.lean * dy;
    const double across = (std::hypot(dy / halfHeight, dz / s.depth) - 1.0) * scale;
    // Beyond the corner the roll ends in the point its section has shrunk to.
    return x > reach ? std::hypot(std::max(across, 0.0), x - reach) : across;
}

// Lips wrap round the teeth. Towards the corners they stay a little proud of the cheek's skin: sunk under
// it, they showed red only in the middle and the line where they meet ran on grey to the corners.
double mouthArch(double x)
{
    return 0.18 * x * x + 0.3 * std::pow(x / anatomy::mouthHalfWidth, 4.0);
}

} // namespace

double lips(const Vec3& p)
{
    constexpr double kStomion = anatomy::stomionHeight;
    constexpr double kReach = anatomy::mouthHalfWidth;
    // The upper lip's border dips in the middle, rises into the two peaks of the bow and falls to the
    // corners; its top leans forwards, so that the red faces down and forwards from a rolled edge. Its red
    // is 7.5 mm tall in the middle and 9 mm at the peaks, as a person's: a centimetre looked large. Leaning
    // less, so low a red stood as far forward where the lips meet as at its rolled edge, a flat front.
    const double upper = lipRoll(p, kReach, [](double x) {
        const double bow = 0.7 + 0.08 * gaussian(x - 0.5, 0.4) - 0.07 * gaussian(x, 0.25);
        const double t = x / kReach;
        const double height = bow * std::pow(1.0 - t * t, 0.75);
        const double tubercle = 0.06 * gaussian(x, 0.45); // the middle of the red hangs a little lower
        const double top = kStomion + height + 0.03, bottom = kStomion + 0.02 - tubercle;
        return LipSection{top, 0.5 * (top + bottom), bottom, 8.94 - mouthArch(x), 0.55 - 0.25 * t, 0.45};
    });
    // The lower lip is fuller and set a little back; it turns out, so that its fullest point lies low, and its
    // foot rolls under into the groove above the chin. Below its centre line it is shorter than above: its red
    // is about a centimetre tall in the middle, as a person's, its centre line halfway down 1.05 cm, and it
    // turns back under sooner into the shadow over the groove, while its top, where the lips meet, keeps
    // its shape. Turned out less, many lower lips lay behind the line from under the nose to the chin, flat as
    // if painted on (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace); turned out
    // more, the groove under them deepened past its limit
    // (FaceControlsTest.YoungFemaleAndRandomFacesKeepTheChinUnderTheLips).
    const double lower = lipRoll(p, kReach - 0.15, [](double x) {
        const double t = x / (kReach - 0.15);
        const double fall = std::pow(1.0 - t * t, 0.8);
        const double top = kStomion + 0.15, middle = kStomion + 0.06 - 0.525 * fall;
        return LipSection{top, middle, kStomion - 0.9 * fall - 0.03, 8.62 - mouthArch(x), 0.62 - 0.3 * t, -0.6};
    });
    return smoothUnion(upper, lower, 0.25);
}

// The skin of the upper lip: it leans only a little forwards from the foot of the nose down to the red (a
// steeper lean reads as a pout), with the two ridges of the philtrum and the groove between them; and the
// hollows at the mouth's corners. Added to the face as a relief (cm), so that it runs into the cheeks
// without a seam.
double mouthRelief(const Vec3& p)
{
    const double x = std::abs(p.x);
    const double y = p.y;
    const double underNose = smoothstep(-4.55, -5.7, y) * (1.0 - smoothstep(-5.6, -6.2, y));
    const double slope = 0.10 * underNose * gaussian(x, 2.0);
    const double ridgeX = 0.38 + 0.14 * clamp01((-4.6 - y) / 1.2); // the ridges part towards the bow
    // Each ridge falls into the groove over about 3 mm and into the cheek over 5, so that a side light shades it
    // softly: narrower and higher, the ridges showed in three-quarter view as two dark lines, like cuts. The two
    // are added rather than taken by |x|, so that the groove's floor is round instead of creased at the midline.
    // They fade out above the red, where the bow's peaks raise the skin into their feet.
    const auto column = [](double out) { return gaussian(out, out < 0.0 ? 0.28 : 0.5); };
    const double ridges = 0.07 * (column(p.x - ridgeX) + column(-p.x - ridgeX)) * smoothstep(-4.55, -4.85, y) *
                          (1.0 - smoothstep(-5.3, -5.8, y));
    // A shallow hollow where the lips turn in at each corner. The skin there faces half sideways, so a
    // section seen from the front shows it about a third deeper than it is: deeper or tighter, it reads as
    // a fold between the cheek and the mouth. The skin's curve back along the arch rounds the section through
    // the corner and hides part of the hollow, and the lower cheek's set-back beside it lowers its outer wall,
    // so it is a little deeper for both.
    const double cornerX = anatomy::mouthHalfWidth + 0.25, cornerY = anatomy::stomionHeight - 0.05;
    const double hollow =
        0.08 * std::exp(-((x - cornerX) * (x - cornerX) / 0.2 + (y - cornerY) * (y - cornerY) / 0.15));
    return (slope + ridges) * smoothstep(6.5, 7.5, p.z) - hollow * smoothstep(5.5, 6.5, p.z);
}

// The mouth's sides: the lips and the skin round them follow the dental arch back towards the cheeks, so that
// they curve round the face instead of standing on it as a block. A shift backwards rather than a relief: the
// skin beside the mouth turns to the side, where a relief would move it inwards and leave a groove.
Vec3 alongTheArch(const Vec3& p)
{
    // None at the middle, where the lips' profile stays, growing with the square of the distance from it, as
    // the arch curves back, and on past the mouth's corners into the cheek: a shift that levels out beside
    // the corners leaves a groove there that outlines the mouth as a muzzle.
    const double x = std::abs(p.x);
    const double fromMiddle = std::min(std::max(0.0, x - 0.6) / 3.4, 1.6);
    // From under the nose to above the chin, in long ramps: short ones show as a step across the face.
    const double down = smoothstep(-3.8, -6.0, p.y) * (1.0 - smoothstep(-7.4, -9.8, p.y));
    // It fades out over the depth of the lower cheek, where the face turns to the side, which it would only
    // slide along itself; a short fade leaves a groove in the cheek.
    return {p.x, p.y, p.z + 0.9 * fromMiddle * fromMiddle * down * smoothstep(3.5, 6.5, p.z)};
}

double lipsField(const Vec3& p)
{
    // Measured from the skin in front of the lips, which the relief moves.
    const Vec3 q = alongTheArch(p);
    return lips(q) - mouthRelief(q);
}

} // namespace modelgen
