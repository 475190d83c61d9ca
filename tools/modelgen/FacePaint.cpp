#include "FacePaint.h"

#include "Anatomy.h"
#include "Angles.h"
#include "EarShape.h"
#include "EyeOpening.h"
#include "HeadShape.h"
#include "PiecewiseLinear.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace modelgen::paint {

namespace {

const Rgb kSkinBase{214.0f, 162.0f, 134.0f};
const Rgb kLipColour{192.0f, 112.0f, 100.0f};
constexpr double kLipOpacity = 0.85;

Rgb mix(const Rgb& a, const Rgb& b, double w)
{
    return {static_cast<float>(a[0] + (b[0] - a[0]) * w), static_cast<float>(a[1] + (b[1] - a[1]) * w),
            static_cast<float>(a[2] + (b[2] - a[2]) * w)};
}

// Azimuth round the vertical axis through the skull, 0 at the face, pi at the back.
double azimuth(const Vec3& p)
{
    return std::abs(std::atan2(p.x, p.z + 1.7));
}

// Height of the hairline by azimuth: high on the forehead, down at the temples, round the ears
// and low at the nape.
double hairlineHeight(double a)
{
    // Degrees of azimuth. Sideburns come down in front of the ears.
    static const Knot knots[] = {{0, 7.3},   {22, 7.6}, {38, 6.0},  {55, 4.2},   {66, 3.0},   {70, -0.6},
                                 {76, -0.6}, {80, 2.2}, {100, 1.2}, {125, -3.6}, {150, -5.6}, {180, -6.0}};
    return piecewiseLinear(knots, a * 180.0 / kPi);
}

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
    const double dx = bx - ax, dy = by - ay;
    const double t = ((std::abs(p.x) - ax) * dx + (p.y - ay) * dy) / (dx * dx + dy * dy);
    const double along = std::clamp(t, 0.0, 1.0);
    const double off = std::hypot(std::abs(p.x) - ax - along * dx, p.y - ay - along * dy);
    return gaussian(off, width) * smoothstep(-0.15, 0.2, t) * (1.0 - smoothstep(0.8, 1.15, t));
}

double hair(const Vec3& p)
{
    return smoothstep(-0.35, 0.35, p.y - hairlineHeight(azimuth(p))) * (1.0 - ears(p)) * (1.0 - behindEars(p));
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
    // Texel points lie on the mesh's flat triangles, which bridge the groove between the lips in front
    // of the lips' own surface: the field is allowed that much more along the groove.
    const double groove =
        0.15 * gaussian(p.y - anatomy::stomionHeight + 0.15, 0.3) *
        (1.0 - smoothstep(anatomy::mouthHalfWidth - 0.3, anatomy::mouthHalfWidth + 0.1, std::abs(p.x)));
    // The red ends within a millimetre or so of skin, as a person's does: a soft edge blurred the two lips
    // into one pink shape.
    return 1.0 - smoothstep(0.02, 0.1, lipsField(p) - groove);
}

namespace {

// The upper lip's border rolls over into its skin as a thin pale line that catches the light; it fades
// out before the corners, where the border turns in.
double upperLipBorder(const Vec3& p)
{
    if (p.z < 7.0)
        return 0.0;
    const double aboveMeeting = smoothstep(anatomy::stomionHeight + 0.2, anatomy::stomionHeight + 0.4, p.y);
    const double towardsCorners = 1.0 - smoothstep(1.6, 2.3, std::abs(p.x));
    return gaussian(lipsField(p) - 0.13, 0.06) * aboveMeeting * towardsCorners;
}

} // namespace

double beard(const Vec3& p)
{
    const double edge = beardEdgeHeight(std::abs(p.x));
    // Sharp under the nose, where the upper lip's stubble starts at the nostrils; softer over the cheeks.
    const double fade = 0.5 + 0.6 * smoothstep(1.2, 3.0, std::abs(p.x));
    const double below = smoothstep(edge, edge - fade, p.y) * (1.0 - smoothstep(-11.5, -13.5, p.y));
    return below * smoothstep(-1.0, 2.5, p.z) * (1.0 - lips(p));
}

Rgb beardShadow(const Vec3& p)
{
    // Shaved hairs in the skin: a speckle from texel to texel, as stubble's dots show, rather than patches
    // over centimetres, which read as paint. The skin darkens towards the hairs' dark brown with a little
    // of their cool cast: red falls most, blue least, but not so far apart that the jaw turns a flat grey;
    // green falling nearly as far as red turned it mauve.
    return scaled({-19.0f, -13.0f, -9.5f}, beard(p) * skin(p) * (0.8 + 0.35 * valueNoise(p, 0.12, 4)));
}

double cheeks(const Vec3& p)
{
    const Vec3 s{std::abs(p.x), p.y, p.z};
    return gaussian(length(s - Vec3{3.8, -3.4, 6.4}), 1.8);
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
    const Vec3 d = s - Vec3{7.9, -1.2, -1.3};
    return 1.0 - smoothstep(0.75, 1.05, std::sqrt(d.x * d.x / 4.0 + d.y * d.y / 12.0 + d.z * d.z / 4.4));
}

Rgb skinColour(const Vec3& p)
{
    Rgb c = kSkinBase;
    // Where blood shows through thin skin the tone is warmer and redder: cheeks, the nose, the ears.
    const double nose = gaussian(length(p - Vec3{0.0, -3.3, 10.6}), 1.3);
    const double noseTip = gaussian(length(p - Vec3{0.0, -3.9, 11.2}), 0.7);
    c = mix(c, {224.0f, 144.0f, 126.0f}, 0.55 * cheeks(p) + 0.4 * nose + 0.3 * noseTip + 0.5 * ears(p));
    // The forehead is a little lighter and yellower, the neck a little cooler and the skin under the jaw
    // darker, where the light of a room reaches less.
    c = mix(c, {220.0f, 170.0f, 138.0f}, 0.5 * smoothstep(3.0, 5.5, p.y) * smoothstep(4.0, 7.0, p.z));
    c = mix(c, {200.0f, 154.0f, 132.0f}, smoothstep(-11.0, -15.0, p.y));
    c = mix(c, {180.0f, 134.0f, 118.0f}, 0.5 * jawShadow(p));
    // Round the eyes the skin is thin and cooler: a faint shade on the upper lid and round the socket.
    c = mix(c, {184.0f, 138.0f, 126.0f}, 0.35 * eyeSurround(p));
    c = mix(c, {176.0f, 128.0f, 112.0f}, 0.45 * underEyes(p));
    // Lid margins and the rims of the eyes are pink and a little shadowed; the band of lid above the margin,
    // which lies on the eyeball at the lid's thickness, keeps the skin's colour.
    const Vec3 eye = p.x < 0.0 ? mirrored(anatomy::leftEyeCentre) : anatomy::leftEyeCentre;
    const double toBall = length(p - eye) - anatomy::eyeballRadius;
    c = mix(c, {178.0f, 112.0f, 104.0f},
            0.6 * (1.0 - smoothstep(0.03, 0.7 * anatomy::lidThickness, toBall)) * smoothstep(5.0, 6.5, p.z));
    // The small pink mound in the pit of each eye's inner corner.
    const Vec3 s{std::abs(p.x), p.y, p.z};
    const double corner = -anatomy::openingHalfWidth;
    c = mix(c, {214.0f, 118.0f, 116.0f},
            0.9 * gaussian(length(s - eyeballPoint({corner, upperLid(corner)}, true)), 0.22));
    // Nostrils: dark from just inside the openings, as their own shade makes them. Lit, the wall seen past
    // the wing's rim, which the light leaves dark, read as a slit along the wing.
    c = mix(c, {60.0f, 34.0f, 30.0f}, 0.9 * smoothstep(0.0, 0.08, nostrilDepth(p)));
    // The ears' canals: dark down to their floors, which face outwards.
    c = mix(c, {60.0f, 34.0f, 30.0f}, 0.9 * smoothstep(0.0, 0.15, earCanalDepth(p)));
    c = mix(c, {230.0f, 184.0f, 160.0f}, 0.4 * upperLipBorder(p));
    c = mix(c, kLipColour, kLipOpacity * lips(p));
    // The upper red faces down, away from a room's light, and shows a little deeper than the lower.
    const double upperRed = smoothstep(anatomy::stomionHeight - 0.02, anatomy::stomionHeight + 0.12, p.y);
    c = mix(c, {170.0f, 96.0f, 90.0f}, 0.45 * upperRed * lips(p));
    // Where the lips meet: a soft shade that fades just before the corners, not a drawn line.
    const double meeting = gaussian(p.y - anatomy::stomionHeight, 0.1) * (1.0 - smoothstep(1.8, 2.6, std::abs(p.x)));
    c = mix(c, {120.0f, 68.0f, 64.0f}, 0.55 * meeting * lips(p));
    c = mix(c, {58.0f, 42.0f, 34.0f}, 0.88 * brows(p));
    // Blotches over a few centimetres and a finer mottle, redder than they are dark.
    const double blotch = valueNoise(p, 2.2, 1), mottle = valueNoise(p, 0.5, 2);
    const Rgb grain{static_cast<float>(5.0 * blotch + 3.0 * mottle), static_cast<float>(3.0 * blotch + 2.5 * mottle),
                    static_cast<float>(2.5 * blotch + 2.2 * mottle)};
    for (int k = 0; k < 3; ++k)
        c[k] += grain[k];
    // Hair: streaks that run round the head rather than spots. A dark brown that stays brown where a light
    // from the viewer only grazes the crown.
    const double streak = valueNoise({p.x * 0.35, p.y * 2.2, p.z * 0.35}, 0.7, 3);
    const Rgb hairColour{static_cast<float>(60.0 + 9.0 * streak), static_cast<float>(44.0 + 7.0 * streak),
                         static_cast<float>(34.0 + 4.0 * streak)};
    return mix(c, hairColour, hair(p));
}

Rgb skinChange(const Rgb& delta, const Vec3& p)
{
    const double onLips = kLipOpacity * lips(p);
    Rgb out;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(delta[c] * (1.0 + onLips * (kLipColour[c] / kSkinBase[c] - 1.0)));
    return out;
}

// Offsets du, dv are in eyeball radii; the iris and the pupil keep their sizes in centimetres.
double iris(double du, double dv)
{
    const double r = std::hypot(du, dv) * anatomy::eyeballRadius;
    return 1.0 - smoothstep(anatomy::irisRadius - 0.025, anatomy::irisRadius + 0.025, r);
}

Rgb eyeColour(double du, double dv)
{
    const double r = std::hypot(du, dv) * anatomy::eyeballRadius;
    // Sclera, pinker towards the corners.
    Rgb c = mix({236.0f, 232.0f, 226.0f}, {214.0f, 168.0f, 160.0f}, smoothstep(0.55, 0.95, std::abs(du)));
    const double angle = std::atan2(dv, du);
    const double streaks = 0.5 + 0.5 * std::sin(angle * 23.0) * std::sin(angle * 7.0 + r * 30.0);
    const Rgb irisColour =
        mix({78.0f, 96.0f, 108.0f}, {120.0f, 104.0f, 70.0f}, 0.35 + 0.3 * streaks * (1.0 - r * 1.15));
    c = mix(c, irisColour, iris(du, dv));
    c = mix(c, {34.0f, 40.0f, 46.0f}, gaussian(r - anatomy::irisRadius, 0.045)); // limbal ring
    c = mix(c, {12.0f, 10.0f, 10.0f}, 1.0 - smoothstep(0.2, 0.235, r));          // pupil
    // The upper lid and its lashes keep the light off the top of the eye that shows.
    const double underTheLid = 1.0 - 0.28 * smoothstep(0.02, 0.24, dv);
    for (float& channel : c)
        channel = static_cast<float>(channel * underTheLid);
    return c;
}

} // namespace modelgen::paint
