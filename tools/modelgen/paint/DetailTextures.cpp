#include "DetailTextures.h"

#include "modelgen/shape/Anatomy.h"
#include "EyeDiscs.h"
#include "FacePaint.h"
#include "modelgen/common/Random.h"

#include <array>
#include <cmath>

namespace modelgen {

namespace {

constexpr float kNeutral = 64.0f;

// The face's oval (half width, half height and its centre's height), its soft rim (share of the oval) and the
// depths over which the back of the head fades out.
constexpr double kFaceHalfWidth = 7.0, kFaceHalfHeight = 10.0, kFaceCentreY = -2.8;
constexpr Ramp kFaceRim{0.78, 1.0}, kFaceDepths{0.5, 3.5};
// The pores: a hash of the position (the usual sine hash) and the grain's strength.
constexpr double kHashX = 91.7, kHashY = 57.3, kHashZ = 33.1, kHashScale = 43758.5453, kPoreGrain = 7.0;
// The freckles: their seed and number, where they are drawn (a box over the cheeks and nose) and how they crowd
// on the cheeks and the nose's bridge, their spread (square cm) and colour.
constexpr uint32_t kFreckleSeed = 4242;
constexpr std::size_t kFreckles = 140;
constexpr double kFreckleLeft = -5.0, kFreckleRight = 5.0, kFreckleBottom = -4.5, kFreckleTop = 0.5;
constexpr double kCrowdX = 2.8, kCrowdWidth = 2.2, kCrowdY = -2.2, kCrowdHeight = 1.8, kSquare = 2.0;
constexpr double kFreckleSpread = 0.012;
constexpr Rgb kFreckleColour{-10.0f, -16.0f, -20.0f};
// The forehead's lines: their heights, their curve (cm up per square cm out, over kCurveSpan), width and the sides
// they fade out towards.
constexpr std::array<double, 3> kForeheadLines{4.6, 5.5, 6.3};
constexpr double kLineCurve = 0.08, kCurveSpan = 4.0, kLineWidth = 0.07;
constexpr Ramp kLineEnds{3.0, 5.0};
// The crow's feet: where they fan out from, their reach, strength, number of rays (per half turn) and sharpness.
constexpr double kCrowsFeetX = 4.6, kCrowsFeetY = -0.1, kCrowsFeetReach = 1.3, kCrowsFeet = 0.8;
constexpr double kCrowsFeetRays = 4.0, kCrowsFeetSharpness = 18.0;
// The folds from the nose to the mouth: their top and slope, their heights, strength and width.
constexpr double kFoldX = 1.9, kFoldSlope = 0.35, kFoldTop = -4.6, kFoldFrom = -4.2, kFoldTo = -7.2;
constexpr double kFold = 0.8, kFoldWidth = 0.12;
constexpr Rgb kWrinkleColour{-22.0f, -24.0f, -22.0f};
// The profile's mask: full on the side of the head, none from the middle of the face across.
constexpr Ramp kProfileEdge{0.40, 0.48};

Rgb grey(double v)
{
    const float g = static_cast<float>(v);
    return {g, g, g};
}

// 1 over the face, 0 beyond its oval, at the back and under hair.
double faceWeight(const Vec3& p)
{
    const double oval = std::hypot(p.x / kFaceHalfWidth, (p.y - kFaceCentreY) / kFaceHalfHeight);
    return (1.0 - smoothstep(kFaceRim, oval)) * smoothstep(kFaceDepths, p.z) * (1.0 - paint::hair(p)) *
           (1.0 - paint::ears(p));
}

template <typename F>
ColourImage paintDetail(const TexelSurface& surface, F delta)
{
    ColourImage image(surface.side, surface.side, grey(kNeutral));
    for (int y = 0; y < surface.side; ++y) {
        if (inEyeStrip(y, surface.side))
            continue;
        for (int x = 0; x < surface.side; ++x) {
            const Vec3& p = surface.points[size_t(y) * surface.side + x];
            const Rgb d = delta(p);
            for (int c = 0; c < kRgbChannels; ++c)
                image.at(x, y)[c] = kNeutral + d[c] * static_cast<float>(faceWeight(p));
        }
    }
    return image;
}

// Fine pores: a hash of the texel position, the same for mirrored texels.
Rgb pores(const Vec3& p)
{
    const double h = std::sin(std::abs(p.x) * kHashX + p.y * kHashY + p.z * kHashZ) * kHashScale;
    const double n = (h - std::floor(h)) - 0.5;
    return grey(kPoreGrain * n);
}

std::vector<Vec3> freckleCentres()
{
    Random random(kFreckleSeed);
    std::vector<Vec3> centres;
    while (centres.size() < kFreckles) {
        const Vec3 c{random.uniform(kFreckleLeft, kFreckleRight), random.uniform(kFreckleBottom, kFreckleTop), 0.0};
        const double onCheeksAndNose = std::exp(-std::pow((std::abs(c.x) - kCrowdX) / kCrowdWidth, kSquare) -
                                                std::pow((c.y - kCrowdY) / kCrowdHeight, kSquare));
        if (random.uniform() < onCheeksAndNose)
            centres.push_back(c);
    }
    return centres;
}

Rgb wrinkles(const Vec3& p)
{
    const double x = std::abs(p.x);
    double d = 0.0;
    // Lines across the forehead.
    for (double line : kForeheadLines)
        d += std::exp(-std::pow((p.y - line - kLineCurve * x * x / kCurveSpan) / kLineWidth, kSquare)) *
             (1.0 - smoothstep(kLineEnds, x));
    // Crow's feet at the outer corners of the eyes.
    const double cx = x - kCrowsFeetX, cy = p.y - kCrowsFeetY;
    const double r = std::hypot(cx, cy);
    if (cx > 0.0 && r < kCrowsFeetReach)
        d += kCrowsFeet * std::pow(std::abs(std::sin(std::atan2(cy, cx) * kCrowsFeetRays)), kCrowsFeetSharpness) *
             (1.0 - r / kCrowsFeetReach);
    // Folds from the nose to the corners of the mouth.
    const double fold = std::abs(x - (kFoldX + kFoldSlope * (kFoldTop - p.y)));
    if (p.y < kFoldFrom && p.y > kFoldTo)
        d += kFold * std::exp(-std::pow(fold / kFoldWidth, kSquare));
    return scaled(kWrinkleColour, d);
}

} // namespace

ColourImage fadeImage(const TexelSurface& surface)
{
    ColourImage image(surface.side, surface.side);
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x < surface.side; ++x) {
            double du = 0.0, dv = 0.0;
            const double w = inEyeStrip(y, surface.side) ? (inEyeDisc(x, y, surface.side, du, dv) ? 1.0 : 0.0)
                                                         : faceWeight(surface.points[size_t(y) * surface.side + x]);
            image.at(x, y) = grey(kChannelMax * w);
        }
    return image;
}

ColourImage profileMaskImage(int side)
{
    ColourImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Full weight on the side of the head, none from the middle of the face across.
            const double u = (x + 0.5) / side;
            image.at(x, y) = grey(kChannelMax * (1.0 - smoothstep(kProfileEdge, u)));
        }
    return image;
}

std::vector<std::pair<std::string, ColourImage>> detailTextures(const TexelSurface& surface)
{
    const std::vector<Vec3> freckles = freckleCentres();
    const auto freckle = [&freckles](const Vec3& p) {
        double d = 0.0;
        for (const Vec3& c : freckles)
            d += std::exp(-(std::pow(p.x - c.x, kSquare) + std::pow(p.y - c.y, kSquare)) / kFreckleSpread);
        return scaled(kFreckleColour, std::min(d, 1.0));
    };
    return {{"Smooth", ColourImage(surface.side, surface.side, grey(kNeutral))},
            {"Pores", paintDetail(surface, pores)},
            {"Freckles", paintDetail(surface, freckle)},
            {"Wrinkles", paintDetail(surface, wrinkles)}};
}

} // namespace modelgen
