#include "HeadShape.h"

#include "Anatomy.h"
#include "EarShape.h"
#include "EyeOpening.h"
#include "LipBorders.h"
#include "NeckShape.h"
#include "SmoothJoin.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Approximate distance to an axis-aligned ellipsoid (exact on the surface, good enough nearby).
double ellipsoid(const Vec3& p, const Vec3& centre, const Vec3& radii)
{
    const Vec3 d = p - centre;
    const Vec3 q{d.x / radii.x, d.y / radii.y, d.z / radii.z};
    const double minRadius = std::min({radii.x, radii.y, radii.z});
    return (length(q) - 1.0) * minRadius;
}

// A smooth swelling of height 1 at d = 0, falling off as exp(-d.x^2 / spread.x - ...). Subtracted from a
// field it raises the surface without the crease that a solid joined on leaves round its edge.
double swelling(const Vec3& d, const Vec3& spread)
{
    return std::exp(-(d.x * d.x / spread.x + d.y * d.y / spread.y + d.z * d.z / spread.z));
}

// Features of one side are modelled on the left (x > 0) and mirrored.
Vec3 leftSide(const Vec3& p)
{
    return {std::abs(p.x), p.y, p.z};
}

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

// Distance to a capsule whose radius runs from ra at a to rb at b (approximate).
double taperedCapsule(const Vec3& p, const Vec3& a, const Vec3& b, double ra, double rb)
{
    const Vec3 ab = b - a;
    const double t = clamp01(dot(p - a, ab) / dot(ab, ab));
    return length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// The sides of the nose, from the root between the eyes down to the tip: they slope from under the ridge
// down into the cheeks, as a pyramid's do, so that the ridge does not stand on the face as a tube.
double nasalPyramid(const Vec3& p)
{
    constexpr double kRootY = 0.5, kRootZ = 8.4, kTipY = -3.2, kTipZ = 11.0;
    const double t = std::clamp((kRootY - p.y) / (kRootY - kTipY), 0.0, 1.0);
    const double ridgeZ = kRootZ + (kTipZ - kRootZ) * t;
    const double round = 0.3 + 0.2 * t; // the ridge is narrow at the root and broadens to the tip
    const double slope = 1.4 + 1.4 * t; // depth lost per unit of width on its sides
    const double surface = ridgeZ - slope * (std::hypot(p.x, round) - round);
    double d = (p.z - surface) / std::hypot(1.0, slope);
    d = smoothIntersect(d, p.y - 1.5, 0.5);           // hidden in the brow above the root
    d = smoothIntersect(d, -3.0 - p.y, 0.5);          // the tip and the wings end it below
    d = smoothIntersect(d, std::abs(p.x) - 2.0, 0.6); // it never reaches past the cheeks
    return smoothIntersect(d, 6.5 - p.z, 0.5);        // nor through the back of the head
}

// The wing of the left nostril (x > 0). It draws in towards its top, so that from the front it flares out
// over its base instead of standing on the face as a ball.
double noseWing(const Vec3& s)
{
    constexpr double kCentreX = 1.3;
    const double drawnIn = 1.0 + 0.4 * smoothstep(-4.0, -3.35, s.y);
    return ellipsoid({kCentreX + (s.x - kCentreX) * drawnIn, s.y, s.z}, {kCentreX, -3.85, 8.7}, {0.68, 0.52, 0.9});
}

double nose(const Vec3& p)
{
    // The ridge: narrow from between the eyes down to above the tip.
    const Vec3 narrowed{p.x * 1.1, p.y, p.z};
    double d = taperedCapsule(narrowed, {0.0, 0.5, 8.0}, {0.0, -3.0, 10.5}, 0.5, 0.6);
    // The tip: two domes either side of the midline, which a light picks out as two highlights.
    const Vec3 s = leftSide(p);
    d = smoothUnion(d, ellipsoid(s, {0.24, -3.35, 10.68}, {0.68, 0.8, 0.82}), 0.45);
    d = smoothUnion(d, nasalPyramid(p), 0.3);
    // Flesh between the tip, the wings and the face, so that the nostrils open into the nose and not into a
    // hollow left between its parts.
    d = smoothUnion(d, ellipsoid(p, {0.0, -3.45, 9.4}, {0.75, 0.5, 0.9}), 0.3);
    // Wings of the nostrils and the column between them. The wings sit back from the column, so that the
    // column's foot shows in profile.
    d = smoothUnion(d, noseWing(s), 0.45);
    // Each wing runs forwards into the tip over the outside of its nostril, and its rim below it, thinning as
    // they go, so that the tip and the wings read as one nose and not as a ball between two lumps. The rim
    // hangs nearly as low as the columella's foot, beside the opening's outer edge: higher up, the inside of
    // the nostril would show under the wing from the side as a dark slot between the wing and the cheek
    // (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    d = smoothUnion(d, taperedCapsule(s, {1.25, -3.85, 9.1}, {0.62, -3.62, 10.42}, 0.32, 0.26), 0.3);
    d = smoothUnion(d, taperedCapsule(s, {1.34, -4.02, 9.12}, {0.64, -4.16, 10.3}, 0.26, 0.18), 0.25);
    return smoothUnion(d, ellipsoid(p, {0.0, -4.1, 9.9}, {0.42, 0.42, 0.75}), 0.3);
}

// The left nostril's frame: the middle of its opening, the axis that runs up into the nose from it, and the
// opening's long axis from its round back end towards its point under the tip.
struct NostrilFrame {
    Vec3 opening{0.58, -4.2, 9.72};
    // Steep: leaning further back, the opening's back wall would reach down below the wing's rim, where a view
    // from the side sees it (HeadMesh.TheWingsHideTheInsideOfTheNostrilsFromTheSide).
    Vec3 up = normalized(Vec3{-0.2, 0.85, -0.4});
    Vec3 along = normalized(Vec3{-0.42, 0.0, 1.0});
    Vec3 across = normalized(cross(up, along));
    double depth = 0.6;
};

// Where p lies in the left nostril: its height up the axis and its place across the opening.
struct NostrilPlace {
    double height, along, across;
};

NostrilPlace nostrilPlace(const Vec3& p)
{
    static const NostrilFrame f;
    const Vec3 q = leftSide(p) - f.opening;
    const double height = dot(q, f.up);
    const Vec3 inPlane = q - f.up * height;
    return {height, dot(inPlane, f.along), dot(inPlane, f.across)};
}

// The left nostril's hollow (negative inside): a teardrop, round at the back and pointed towards the tip,
// that narrows as it runs up into the nose and ends in a rounded roof.
double nostril(const Vec3& p)
{
    static const NostrilFrame f;
    const NostrilPlace n = nostrilPlace(p);
    const double narrowing = 1.0 - 0.4 * smoothstep(0.0, f.depth, n.height);
    const Vec3 section{n.along / narrowing, 0.0, n.across / narrowing};
    // Its point is blunt: a sharp one closed up under the tip before the skin's rays could reach into it.
    const double teardrop = taperedCapsule(section, {-0.38, 0.0, 0.0}, {0.42, 0.0, 0.0}, 0.26, 0.1) * narrowing;
    // It ends a little below the opening, so that it cannot cut into the wing's outer side.
    return smoothIntersect(smoothIntersect(teardrop, n.height - f.depth, 0.2), -0.4 - n.height, 0.1);
}

constexpr double kNostrilWall = 0.06; // the rounding of a nostril's edge

double openNostrils(double head, const Vec3& p)
{
    return smoothSubtract(head, nostril(p), kNostrilWall);
}

// The groove that parts the back and top of a nostril's wing from the cheek, which the broad fillet
// between the nose and the face fills in. Added to the field as a relief (cm).
double alarGroove(const Vec3& p)
{
    const Vec3 s = leftSide(p);
    const double round = gaussian(noseWing(s) - 0.2, 0.2);
    // Where the groove ends below. Round the wing's outer side it stops above the foot of the rim: running
    // on lower, it would cut a dent into the lip under the rim, which would overhang it as a dark line seen
    // from the front. Round the back of the rim it runs a little lower, so that the rim's foot turns up into the face
    // and a view from above the side still sees the foot of the nose's column under it.
    const double end = -4.55 + 0.25 * smoothstep(1.7, 1.95, s.x) - 0.15 * gaussian(s.x - 1.55, 0.1);
    return 0.12 * round * smoothstep(end, end + 0.45, s.y) * smoothstep(9.4, 8.9, s.z) * smoothstep(0.9, 1.4, s.x);
}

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

// How much of the lids' reliefs is left towards the outer corner. They follow the margins, which turn sharply
// into the corner and run on level past it: carried past the corner, that turn would run up and down the temple
// as a crease (a seam in three-quarter views), so they end at the corner.
double beforeTheOuterCorner(double ax)
{
    constexpr double kFadeFrom = 1.0; // radians round the eye, where the margins begin to turn into the corner
    return 1.0 - smoothstep(kFadeFrom, anatomy::openingHalfWidth, ax);
}

// The upper lid shows as a narrow band on the eyeball; above it a fold of skin hangs down over the lid and
// hides it up to the crease, where the lid's skin rolls over into the fold's underside. The fold's front
// stands upright over its edge, as a distance from the eyeball's vertical axis rather than from its centre,
// so that it does not sink back with the eyeball's curve, and runs on up into the socket's roof and the brow.
// Where the roof came down over the lid it is cut back to the band and the fold's front; the cut's room
// widens steadily from a little above the fold's edge, so that the roof comes back without a step.
// `a` and `r` are the point's angles and distance round the eyeball's centre.
double upperLidFold(const EyeAngles& a, double r, double field)
{
    constexpr double kBand = anatomy::eyeballRadius + anatomy::lidThickness;
    constexpr double kFold = 0.2;        // how far the fold's edge stands out of the band (cm)
    constexpr double kFullFold = 0.4;    // the overhang (cm) from which it stands out that far
    constexpr double kFrontLean = 0.1;   // cm forwards per cm up the fold's front
    constexpr double kRoll = 0.08;       // the rounding of the fold's edge (cm)
    constexpr double kRoomFrom = 0.45;   // cm above the fold's edge where the cut's room starts to widen
    constexpr double kRoomWidens = 30.0; // cm of room per square radian above that
    const double h = a.ay - upperLid(a.ax);
    const double above = h - creaseHeight(a.ax); // radians above the crease
    // cm along the band from the crease, and out of the band.
    const double along = above * kBand, out = r - kBand;
    const double hang = foldOverhang(a.ax);
    // Nothing changes below the lower lid.
    const double strength = lidReliefStrength(a.ax) * beforeTheOuterCorner(a.ax) * smoothstep(-0.45, -0.25, h);
    // The fold stands out less where it barely hangs over the lid, towards the corners, so that it ends there
    // without a wall over the crease. It eases into its full height: a ramp with a corner would kink the fold's
    // front, a line running up it from the fold's inner end.
    const double edgeHeight = upperLid(a.ax) + creaseHeight(a.ax) - hang / kBand;
    const double ramp = std::min(1.0, hang / kFullFold);
    const double standsOut = kFold * ramp * (2.0 - ramp);
    const double reach = (kBand + standsOut) * std::cos(edgeHeight) + kFrontLean * std::max(along + hang, 0.0);
    const double fromAxis = r * std::cos(a.ay);
    const double fold = smoothIntersect(fromAxis - reach, -hang - along, kRoll);
    // The room left by the cut leans forwards as it stands out of the band, so that it leaves the brow alone.
    const double rise = std::max((along + hang - kRoomFrom) / kBand + 0.2 * std::max(out, 0.0), 0.0);
    const double room = smoothIntersect(fromAxis - reach - kRoomWidens * rise * rise, -hang - along, kRoll);
    // Beside the nose and towards the temple the skin under the brow stands far out; it is cut back no deeper
    // than the socket's roof in the middle of the lid, and less towards the outer corner.
    const double deepest = 0.3 - 0.18 * smoothstep(0.4, 1.2, a.ax);
    const double kept = smoothUnion(r - kBand, room, 0.05);
    const double cutBack = smoothUnion(smoothIntersect(field, kept, 0.06), field + deepest, 0.1);
    const double front = smoothUnion(cutBack, fold, 0.05);
    const double shaped = field + strength * (front - field);
    // The air between the lid and the fold's underside: a slot over the band, closed at the crease by a round
    // end, so that the skin rolls over there instead of meeting in a groove. It keeps its width until the fold
    // barely hangs over the lid, so that a short underside is still open; narrower than a few of the lid
    // sections' steps it is left out, or a section could slip into it. It shrinks to nothing first: a slot
    // ending at full depth would leave a notch for the spoke there to dip into, a hook at the crease's end.
    constexpr double kNarrowestGap = 0.012;
    const double gap = kFoldGap * smoothstep(0.0, kFoldOverhang / 3.0, hang);
    if (gap < kNarrowestGap)
        return shaped;
    const double open = smoothstep(kNarrowestGap, 2.5 * kNarrowestGap, gap);
    const double slot =
        std::hypot(std::clamp(along, -hang - 0.05 * open, -0.5 * gap) - along, 0.5 * gap - out) - 0.5 * gap * open;
    // The fold's lower edge rounded, by less where the slot narrows towards the corners.
    return smoothIntersect(shaped, -slot, 0.3 * gap + 1e-4);
}

// Under the lower lid's margin a soft roll that stays full down the lid and eases off where the lid meets the
// cheek: a ridge that fell back to the shell before the cheek rose would draw a second line along the lid.
double lowerLidRelief(const EyeAngles& a, double field)
{
    const double below = (lowerLid(a.ax) - a.ay) / kLowerGrooveDepth;
    const double roll = below < 0.35 ? gaussian(below - 0.35, 0.3) : 1.0 - smoothstep(0.35, 1.1, below);
    const double relief = 0.08 * roll + 0.04 * gaussian(below - 1.0, 0.3);
    return field - relief * lidReliefStrength(a.ax) * beforeTheOuterCorner(a.ax) * smoothstep(-0.2, 0.0, below);
}

// Socket around the eye and the lids standing on the eyeball around the opening.
double eyeRegion(const Vec3& p, double face)
{
    const Vec3 s = leftSide(p);
    const Vec3& centre = anatomy::leftEyeCentre;
    // The socket's roof leans forwards up to the brow, so that the brow does not hang over the upper lid,
    // and its floor a little, so that the lower lid runs into the cheek without the edge of a bag.
    const double above = s.y - centre.y;
    const double bend = std::sqrt(above * above + 0.1); // about |above|, rounded at the eye line
    const Vec3 leaning{s.x, s.y, s.z - 0.25 * (bend + above) - 0.15 * (bend - above)};
    const double socket = ellipsoid(leaning, centre + Vec3{0.1, 0.2, 2.7}, {2.25, 1.6, 2.0});
    const double carved = smoothSubtract(face, socket, 0.6);
    const double r = length(s - centre);
    const EyeAngles a = eyeAnglesOf(s, true);
    const double shell = r - (anatomy::eyeballRadius + anatomy::lidThickness);
    const double opening = openingField(a) * anatomy::eyeballRadius;
    // Under the lower lid the cheek meets the lids' shell steeply; a broad blend runs the lid into it softly.
    const double blend = 0.12 + 0.18 * smoothstep(-0.2, -0.4, a.ay);
    const double lids = smoothUnion(carved, std::max(shell, -opening), blend);
    // The lids' relief fades out well within this distance of the eyeball's centre; the rest of the head
    // is spared the work.
    constexpr double kLidReach = 4.5;
    if (r > kLidReach)
        return lids;
    // The lower lid's sink at the outer corner stays on the lids, off the temple further out at the same angles.
    const double nearLids = 1.0 - smoothstep(0.3, 0.6, shell);
    return lowerLidRelief(a, upperLidFold(a, r, lids)) + lowerLidSink(a) * nearLids;
}

} // namespace

double headField(const Vec3& at)
{
    // The face round the mouth follows the dental arch; the nose, the ears and the eyes stay where they are.
    const Vec3 p = alongTheArch(at);
    // Below the cheekbones the cranium runs into the jaw with a broad fillet (a narrow one shows in a side
    // light as a line from below the ear to the chin), but not at the front, where the cheeks meet the mouth.
    // Not broader, or it fills the hollow under the cheekbone.
    const double lowerCheek =
        smoothstep(2.0, 5.0, std::abs(p.x)) * smoothstep(-2.0, -5.0, p.y) * smoothstep(7.0, 4.0, p.z);
    double d = smoothUnion(cranium(p), jaw(p), 2.0 + 1.0 * lowerCheek);
    // A broad fillet round the nape, a narrower one where the throat meets the underside of the chin.
    d = smoothUnion(d, neck(p), 1.2 + 1.0 * smoothstep(2.0, -3.0, p.z));
    d = smoothUnion(d, browRidge(p), 1.1) + templeRecess(p) - foreheadFullness(p);
    d = smoothUnion(d, cheekbones(p), 1.6) - cheekFullness(p) + cheekUnderEye(p) + lowerCheekSetBack(p);
    d -= chinFront(p);
    // A narrow fillet round the lips: a broad one would raise the skin round them into a muzzle.
    d = smoothUnion(d, lips(p), 0.45) - mouthRelief(p) - lipRelief(p);
    d = openNostrils(smoothUnion(d, nose(at), 1.2) + alarGroove(at), at);
    d = withEars(d, at);
    return eyeRegion(at, d);
}

// The outward unit normal of the head's surface at p.
Vec3 surfaceNormal(const Vec3& p)
{
    constexpr double h = 1e-4;
    return normalized({headField(p + Vec3{h, 0, 0}) - headField(p - Vec3{h, 0, 0}),
                       headField(p + Vec3{0, h, 0}) - headField(p - Vec3{0, h, 0}),
                       headField(p + Vec3{0, 0, h}) - headField(p - Vec3{0, 0, h})});
}

double nostrilDepth(const Vec3& p)
{
    const double onWall = 1.0 - smoothstep(0.0, 2.0 * kNostrilWall, nostril(p));
    return std::max(0.0, nostrilPlace(p).height) * onWall;
}

NostrilAxis leftNostrilAxis()
{
    const NostrilFrame f;
    return {f.opening, f.up};
}

double lipsField(const Vec3& p)
{
    // Measured from the skin in front of the lips, which the relief moves.
    const Vec3 q = alongTheArch(p);
    return lips(q) - mouthRelief(q);
}

Vec3 outerSurfacePoint(const Vec3& origin, const Vec3& dir, double from)
{
    // March inwards from outside the head to the first inside sample, then bisect the crossing.
    constexpr double kStep = 0.05;
    double outside = from;
    double inside = 0.0;
    for (double t = from; t > 0.0; t -= kStep) {
        if (headField(origin + dir * t) < 0.0) {
            inside = t;
            break;
        }
        outside = t;
    }
    return skinCrossing(origin, dir, inside, outside, 30);
}

Vec3 skinCrossing(const Vec3& origin, const Vec3& dir, double inside, double outside, int halvings)
{
    for (int i = 0; i < halvings; ++i) {
        const double mid = 0.5 * (inside + outside);
        (headField(origin + dir * mid) < 0.0 ? inside : outside) = mid;
    }
    return origin + dir * (0.5 * (inside + outside));
}

Vec3 eyeballPoint(const EyeAngles& a, bool leftEye)
{
    const Vec3 local{std::sin(a.ax) * std::cos(a.ay), std::sin(a.ay), std::cos(a.ax) * std::cos(a.ay)};
    const Vec3 p = anatomy::leftEyeCentre + local * anatomy::eyeballRadius;
    return leftEye ? p : mirrored(p);
}

EyeAngles eyeAnglesOf(const Vec3& p, bool leftEye)
{
    const Vec3 d = (leftEye ? p : mirrored(p)) - anatomy::leftEyeCentre;
    return {std::atan2(d.x, d.z), std::atan2(d.y, std::hypot(d.x, d.z))};
}

} // namespace modelgen
