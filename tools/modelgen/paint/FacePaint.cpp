#include "FacePaint.h"
#include "modelgen/shape/SolidPrimitives.h"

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

// The tints the skin is mixed towards, region by region, and how far.
// Where blood shows through thin skin: a warm rose, yellower than it is red, and on the cheeks a light one, so that the
// palest faces' cheeks, which the young's rosy end reddens further, stay beige rather than pink.
constexpr Rgb kFlush{224.0f, 154.0f, 118.0f};
constexpr double kCheekFlush = 0.3, kNoseFlush = 0.4, kNoseTipFlush = 0.3, kEarFlush = 0.5;
constexpr Vec3 kNoseFlushCentre{0.0, -3.3, 10.0}, kNoseTipFlushCentre{0.0, -3.9, 10.55};
constexpr double kNoseFlushWidth = 1.3, kNoseTipFlushWidth = 0.7;
constexpr Rgb kForeheadTint{220.0f, 170.0f, 138.0f};
constexpr double kForeheadShare = 0.5;
constexpr Ramp kForeheadHeights{3.0, 5.5}, kForeheadDepths{4.0, 7.0};
constexpr Rgb kNeckTint{200.0f, 155.0f, 126.0f};
constexpr Ramp kNeckHeights{-11.0, -15.0};
constexpr Rgb kUnderJawShade{180.0f, 134.0f, 110.0f};
constexpr double kUnderJawShare = 0.5;
constexpr Rgb kLidShade{184.0f, 138.0f, 126.0f}, kUnderEyeShade{176.0f, 128.0f, 112.0f};
constexpr double kLidShadeShare = 0.35, kUnderEyeShare = 0.45;
// The lids' margins: pink from kMarginFrom off the eyeball to within a share of the lid's thickness, in front of
// the face's depths kMarginDepths.
constexpr Rgb kLidMargin{178.0f, 112.0f, 104.0f};
constexpr double kLidMarginShare = 0.6, kMarginFrom = 0.03, kMarginShareOfLid = 0.7;
constexpr Ramp kMarginDepths{5.0, 6.5};
// The mound in the pit of each eye's inner corner.
constexpr Rgb kCaruncle{214.0f, 118.0f, 116.0f};
constexpr double kCaruncleShare = 0.9, kCaruncleWidth = 0.22;
// Nostrils and the ears' canals: dark from just inside their openings.
constexpr Rgb kHollowDark{60.0f, 34.0f, 30.0f};
constexpr double kHollowShare = 0.9, kNostrilDarkens = 0.08, kCanalDarkens = 0.15;
// The pale line along the upper lip's border.
constexpr Rgb kWhiteRollTint{230.0f, 184.0f, 160.0f};
constexpr double kWhiteRollShare = 0.4;
// The upper red's deeper shade, from just below the line where the lips meet to just above it.
constexpr Rgb kUpperRedShade{170.0f, 96.0f, 90.0f};
constexpr double kUpperRedShare = 0.45, kUpperRedFrom = 0.02, kUpperRedTo = 0.12;
// The soft shade where the lips meet, fading before the corners.
constexpr Rgb kMeetingShade{120.0f, 68.0f, 64.0f};
constexpr double kMeetingShare = 0.55, kMeetingWidth = 0.1;
constexpr Ramp kMeetingToTheCorners{1.8, 2.6};
// Blotches and mottle: their scales (cm) and octaves, and how far each shifts red, green and blue.
constexpr double kBlotchScale = 2.2, kMottleScale = 0.5;
constexpr int kBlotchOctaves = 1, kMottleOctaves = 2;
constexpr std::array<double, kRgbChannels> kBlotchShift{5.0, 3.0, 2.5}, kMottleShift{3.0, 2.5, 2.2};
// The hair's streaks run round the head: the noise is stretched across and squeezed down.
constexpr Vec3 kStreakStretch{0.35, 2.2, 0.35};
constexpr double kStreakScale = 0.7;
constexpr int kStreakOctaves = 3;
constexpr std::array<double, kRgbChannels> kStreakShift{9.0, 7.0, 4.0};
// The brows' hairs.
constexpr Rgb kBrowHair{58.0f, 42.0f, 34.0f};
constexpr double kBrowShare = 0.92;

// The pale roll: its offset and width above the border, in front of kRollFrom and fading out to the corners.
constexpr double kRollFrom = 7.0, kRollOffset = 0.04, kRollWidth = 0.04;
constexpr Ramp kRollToTheCorners{1.6, 2.3};

// The beard's shadow: the darkening towards the hairs' brown, and its speckle's base, depth, scale and octaves.
constexpr Rgb kBeardDarkening{-19.0f, -14.5f, -12.0f};
constexpr double kSpeckleBase = 0.8, kSpeckle = 0.35, kSpeckleScale = 0.12;
constexpr int kSpeckleOctaves = 4;

// The eye: the sclera, pinker towards the corners; the iris's two colours and its streaks' frequencies (round it
// and out from the pupil); the limbal ring, the pupil, and the lid's shadow over the top.
constexpr Rgb kSclera{236.0f, 232.0f, 226.0f}, kScleraCorner{214.0f, 168.0f, 160.0f};
constexpr Ramp kTowardsTheCorners{0.55, 0.95};
// The iris holds pigment in streaks: from a pale blue-grey, where there is little of it, to a deep brown, through the
// slate and greyish browns between; a warmer ring round the pupil turns the middle of that range hazel or green.
constexpr Rgb kIrisPale{120.0f, 136.0f, 148.0f}, kIrisDeep{60.0f, 36.0f, 12.0f};
constexpr double kStreaksRound = 23.0, kStreaksCross = 7.0, kStreaksOut = 30.0;
constexpr double kIrisPigment = 0.5, kIrisPigmentStreaks = 0.16;
constexpr Rgb kCollarette{128.0f, 104.0f, 56.0f};
constexpr double kCollaretteShare = 0.45;
constexpr Ramp kCollaretteEdge{0.28, 0.4};
constexpr double kIrisEdge = 0.025;
constexpr Rgb kLimbalRing{34.0f, 40.0f, 46.0f};
constexpr double kLimbalWidth = 0.045;
constexpr Rgb kPupil{12.0f, 10.0f, 10.0f};
constexpr Ramp kPupilEdge{0.2, 0.235};
constexpr double kLidShadow = 0.28;
constexpr Ramp kUnderTheLid{0.02, 0.24};

Rgb mix(const Rgb& a, const Rgb& b, double w)
{
    return {static_cast<float>(a[0] + (b[0] - a[0]) * w), static_cast<float>(a[1] + (b[1] - a[1]) * w),
            static_cast<float>(a[2] + (b[2] - a[2]) * w)};
}

// The upper lip's border rolls over into its skin as a thin pale line on the skin's side of its ridge, which
// catches the light; it fades out before the corners, where the border turns in.
double whiteRoll(const Vec3& p)
{
    if (p.z < kRollFrom)
        return 0.0;
    const double x = std::abs(p.x);
    return gaussian(p.y - upperLipBorder(x) - kRollOffset, kRollWidth) * (1.0 - smoothstep(kRollToTheCorners, x));
}

} // namespace

const Rgb kMeanHairColour{60.0f, 44.0f, 34.0f};
const Rgb kIrisPigmentChange{kIrisDeep[0] - kIrisPale[0], kIrisDeep[1] - kIrisPale[1], kIrisDeep[2] - kIrisPale[2]};

double browHairs(const Vec3& p)
{
    return kBrowShare * brows(p);
}

double bareSkin(const Vec3& p)
{
    return skin(p) * (1.0 - browHairs(p));
}

Rgb beardShadow(const Vec3& p)
{
    // Shaved hairs in the skin: a speckle from texel to texel, as stubble's dots show, rather than patches
    // over centimetres, which read as paint. The skin darkens towards the hairs' dark brown with a little
    // of their cool cast: red falls most, then green, then blue, but hardly further apart than the skin's own
    // colour is, so that on a darker skin the jaw stays warm rather than turning a flat grey. The dark hairs
    // show less where the skin is painted darker, under the jaw: there a strong shadow on the darkest random faces
    // would pass the darkest skin.
    const Rgb base = skinColour(p), middle = scaled(kSkinBase, kMiddleTone);
    const double light = (base[0] + base[1] + base[2]) / (middle[0] + middle[1] + middle[2]);
    return scaled(kBeardDarkening, std::min(1.0, light) * beard(p) * skin(p) *
                                       (kSpeckleBase + kSpeckle * valueNoise(p, kSpeckleScale, kSpeckleOctaves)));
}

Rgb skinColour(const Vec3& p)
{
    Rgb c = kSkinBase;
    // Where blood shows through thin skin the tone is warmer and redder: cheeks, the nose, the ears.
    const double nose = gaussian(length(p - kNoseFlushCentre), kNoseFlushWidth);
    const double noseTip = gaussian(length(p - kNoseTipFlushCentre), kNoseTipFlushWidth);
    c = mix(c, kFlush, kCheekFlush * cheeks(p) + kNoseFlush * nose + kNoseTipFlush * noseTip + kEarFlush * ears(p));
    // The forehead is a little lighter and yellower, the neck a little darker and less red, keeping the skin's
    // yellow so that a pale neck stays beige, and the skin under the jaw darker, where the light of a room reaches
    // less.
    c = mix(c, kForeheadTint, kForeheadShare * smoothstep(kForeheadHeights, p.y) * smoothstep(kForeheadDepths, p.z));
    c = mix(c, kNeckTint, smoothstep(kNeckHeights, p.y));
    c = mix(c, kUnderJawShade, kUnderJawShare * jawShadow(p));
    // Round the eyes the skin is thin and cooler: a faint shade on the upper lid and round the socket.
    c = mix(c, kLidShade, kLidShadeShare * eyeSurround(p));
    c = mix(c, kUnderEyeShade, kUnderEyeShare * underEyes(p));
    // Lid margins and the rims of the eyes are pink and a little shadowed; the band of lid above the margin,
    // which lies on the eyeball at the lid's thickness, keeps the skin's colour.
    const double toBall = length(leftSide(p) - anatomy::leftEyeCentre) - anatomy::eyeballRadius;
    c = mix(c, kLidMargin,
            kLidMarginShare * (1.0 - smoothstep(kMarginFrom, kMarginShareOfLid * anatomy::lidThickness, toBall)) *
                smoothstep(kMarginDepths, p.z));
    // The small pink mound in the pit of each eye's inner corner.
    const double corner = -anatomy::openingHalfWidth;
    c = mix(c, kCaruncle,
            kCaruncleShare *
                gaussian(length(leftSide(p) - eyeballPoint({corner, upperLid(corner)}, true)), kCaruncleWidth));
    // Nostrils: dark from just inside the openings, as their own shade makes them. Lit, the wall seen past
    // the wing's rim, which the light leaves dark, would read as a slit along the wing.
    c = mix(c, kHollowDark, kHollowShare * smoothstep(0.0, kNostrilDarkens, nostrilDepth(p)));
    // The ears' canals: dark down to their floors, which face outwards.
    c = mix(c, kHollowDark, kHollowShare * smoothstep(0.0, kCanalDarkens, earCanalDepth(p)));
    c = mix(c, kWhiteRollTint, kWhiteRollShare * whiteRoll(p));
    c = mix(c, kLipColour, kLipOpacity * lips(p));
    // The upper red faces down, away from a room's light, and shows a little deeper than the lower.
    const double upperRed =
        smoothstep(anatomy::stomionHeight - kUpperRedFrom, anatomy::stomionHeight + kUpperRedTo, p.y);
    c = mix(c, kUpperRedShade, kUpperRedShare * upperRed * lips(p));
    // Where the lips meet: a soft shade that fades just before the corners, not a drawn line.
    const double meeting =
        gaussian(p.y - anatomy::stomionHeight, kMeetingWidth) * (1.0 - smoothstep(kMeetingToTheCorners, std::abs(p.x)));
    c = mix(c, kMeetingShade, kMeetingShare * meeting * lips(p));
    // Blotches over a few centimetres and a finer mottle, redder than they are dark.
    const double blotch = valueNoise(p, kBlotchScale, kBlotchOctaves);
    const double mottle = valueNoise(p, kMottleScale, kMottleOctaves);
    for (int k = 0; k < kRgbChannels; ++k)
        c[k] += static_cast<float>(kBlotchShift[k] * blotch + kMottleShift[k] * mottle);
    // Hair: streaks that run round the head rather than spots. A dark brown that stays brown where a light
    // from the viewer only grazes the crown.
    const double streak = valueNoise({p.x * kStreakStretch.x, p.y * kStreakStretch.y, p.z * kStreakStretch.z},
                                     kStreakScale, kStreakOctaves);
    Rgb hairColour;
    for (int k = 0; k < kRgbChannels; ++k)
        hairColour[k] = static_cast<float>(kMeanHairColour[k] + kStreakShift[k] * streak);
    // The brows are hairs and keep their colour on any skin.
    c = mix(scaled(c, kMiddleTone), kBrowHair, browHairs(p));
    return mix(c, hairColour, hair(p));
}

Rgb skinChange(const Rgb& delta, const Vec3& p)
{
    const double onLips = kLipOpacity * lips(p);
    Rgb out;
    for (int c = 0; c < kRgbChannels; ++c)
        out[c] =
            static_cast<float>(delta[c] * (1.0 + onLips * (kLipsShareOfTone * kLipColour[c] / kSkinBase[c] - 1.0)));
    return out;
}

// Offsets du, dv are in eyeball radii; the iris and the pupil keep their sizes in centimetres.
double iris(double du, double dv)
{
    const double r = std::hypot(du, dv) * anatomy::eyeballRadius;
    return 1.0 - smoothstep(anatomy::irisRadius - kIrisEdge, anatomy::irisRadius + kIrisEdge, r);
}

Rgb eyeColour(double du, double dv)
{
    const double r = std::hypot(du, dv) * anatomy::eyeballRadius;
    // Sclera, pinker towards the corners.
    Rgb c = mix(kSclera, kScleraCorner, smoothstep(kTowardsTheCorners, std::abs(du)));
    const double angle = std::atan2(dv, du);
    const double streaks =
        0.5 + 0.5 * std::sin(angle * kStreaksRound) * std::sin(angle * kStreaksCross + r * kStreaksOut);
    Rgb irisColour = mix(kIrisPale, kIrisDeep, kIrisPigment + kIrisPigmentStreaks * (streaks - 0.5));
    irisColour = mix(irisColour, kCollarette, kCollaretteShare * (1.0 - smoothstep(kCollaretteEdge, r)));
    c = mix(c, irisColour, iris(du, dv));
    c = mix(c, kLimbalRing, gaussian(r - anatomy::irisRadius, kLimbalWidth));
    c = mix(c, kPupil, 1.0 - smoothstep(kPupilEdge, r));
    // The upper lid and its lashes keep the light off the top of the eye that shows.
    const double underTheLid = 1.0 - kLidShadow * smoothstep(kUnderTheLid, dv);
    for (float& channel : c)
        channel = static_cast<float>(channel * underTheLid);
    return c;
}

} // namespace modelgen::paint
