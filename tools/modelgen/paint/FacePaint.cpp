#include "FacePaint.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/LipBorders.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace modelgen::paint {

namespace {

const Rgb kSkinBase{214.0f, 162.0f, 134.0f};
// The skin's colours are painted for a light skin and darkened to the middle of people's tones, so that the
// skin tone slider's two ends, as far either way, reach the palest and the darkest skins.
constexpr double kMiddleTone = 0.82;
const Rgb kLipColour{197.0f, 115.0f, 102.5f};
constexpr double kLipOpacity = 0.85;
// Lips darken a little less than the skin round them, so that the darkest skin's lips stay a deep red-brown
// rather than black.
constexpr double kLipsShareOfTone = 0.8;

Rgb mix(const Rgb& a, const Rgb& b, double w)
{
    return {static_cast<float>(a[0] + (b[0] - a[0]) * w), static_cast<float>(a[1] + (b[1] - a[1]) * w),
            static_cast<float>(a[2] + (b[2] - a[2]) * w)};
}

// The upper lip's border rolls over into its skin as a thin pale line on the skin's side of its ridge, which
// catches the light; it fades out before the corners, where the border turns in.
double whiteRoll(const Vec3& p)
{
    if (p.z < 7.0)
        return 0.0;
    const double x = std::abs(p.x);
    return gaussian(p.y - upperLipBorder(x) - 0.04, 0.04) * (1.0 - smoothstep(1.6, 2.3, x));
}

} // namespace

const Rgb kMeanHairColour{60.0f, 44.0f, 34.0f};

Rgb beardShadow(const Vec3& p)
{
    // Shaved hairs in the skin: a speckle from texel to texel, as stubble's dots show, rather than patches
    // over centimetres, which read as paint. The skin darkens towards the hairs' dark brown with a little
    // of their cool cast: red falls most, then green, then blue, but hardly further apart than the skin's own
    // colour is, so that on a darker skin the jaw stays warm rather than turning a flat grey. The dark hairs
    // show less where the skin is painted darker, under the jaw: there a strong shadow on the darkest random faces
    // passed the darkest skin.
    const Rgb base = skinColour(p), middle = scaled(kSkinBase, kMiddleTone);
    const double light = (base[0] + base[1] + base[2]) / (middle[0] + middle[1] + middle[2]);
    return scaled({-19.0f, -14.5f, -12.0f},
                  std::min(1.0, light) * beard(p) * skin(p) * (0.8 + 0.35 * valueNoise(p, 0.12, 4)));
}

Rgb skinColour(const Vec3& p)
{
    Rgb c = kSkinBase;
    // Where blood shows through thin skin the tone is warmer and redder: cheeks, the nose, the ears.
    const double nose = gaussian(length(p - Vec3{0.0, -3.3, 10.6}), 1.3);
    const double noseTip = gaussian(length(p - Vec3{0.0, -3.9, 11.2}), 0.7);
    c = mix(c, {224.0f, 144.0f, 126.0f}, 0.4 * cheeks(p) + 0.4 * nose + 0.3 * noseTip + 0.5 * ears(p));
    // The forehead is a little lighter and yellower, the neck a little cooler and the skin under the jaw
    // darker, where the light of a room reaches less.
    c = mix(c, {220.0f, 170.0f, 138.0f}, 0.5 * smoothstep(3.0, 5.5, p.y) * smoothstep(4.0, 7.0, p.z));
    c = mix(c, {200.0f, 154.0f, 132.0f}, smoothstep(-11.0, -15.0, p.y));
    c = mix(c, {180.0f, 134.0f, 110.0f}, 0.5 * jawShadow(p));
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
    c = mix(c, {230.0f, 184.0f, 160.0f}, 0.4 * whiteRoll(p));
    c = mix(c, kLipColour, kLipOpacity * lips(p));
    // The upper red faces down, away from a room's light, and shows a little deeper than the lower.
    const double upperRed = smoothstep(anatomy::stomionHeight - 0.02, anatomy::stomionHeight + 0.12, p.y);
    c = mix(c, {170.0f, 96.0f, 90.0f}, 0.45 * upperRed * lips(p));
    // Where the lips meet: a soft shade that fades just before the corners, not a drawn line.
    const double meeting = gaussian(p.y - anatomy::stomionHeight, 0.1) * (1.0 - smoothstep(1.8, 2.6, std::abs(p.x)));
    c = mix(c, {120.0f, 68.0f, 64.0f}, 0.55 * meeting * lips(p));
    // Blotches over a few centimetres and a finer mottle, redder than they are dark.
    const double blotch = valueNoise(p, 2.2, 1), mottle = valueNoise(p, 0.5, 2);
    const Rgb grain{static_cast<float>(5.0 * blotch + 3.0 * mottle), static_cast<float>(3.0 * blotch + 2.5 * mottle),
                    static_cast<float>(2.5 * blotch + 2.2 * mottle)};
    for (int k = 0; k < 3; ++k)
        c[k] += grain[k];
    // Hair: streaks that run round the head rather than spots. A dark brown that stays brown where a light
    // from the viewer only grazes the crown.
    const double streak = valueNoise({p.x * 0.35, p.y * 2.2, p.z * 0.35}, 0.7, 3);
    const Rgb hairColour{static_cast<float>(kMeanHairColour[0] + 9.0 * streak),
                         static_cast<float>(kMeanHairColour[1] + 7.0 * streak),
                         static_cast<float>(kMeanHairColour[2] + 4.0 * streak)};
    // The brows are hairs and keep their colour on any skin.
    c = mix(scaled(c, kMiddleTone), {58.0f, 42.0f, 34.0f}, 0.88 * brows(p));
    return mix(c, hairColour, hair(p));
}

Rgb skinChange(const Rgb& delta, const Vec3& p)
{
    const double onLips = kLipOpacity * lips(p);
    Rgb out;
    for (int c = 0; c < 3; ++c)
        out[c] =
            static_cast<float>(delta[c] * (1.0 + onLips * (kLipsShareOfTone * kLipColour[c] / kSkinBase[c] - 1.0)));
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
