#include "DetailTextures.h"

#include "modelgen/shape/Anatomy.h"
#include "FacePaint.h"
#include "modelgen/common/Random.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr float kNeutral = 64.0f;

Rgb grey(double v)
{
    const float g = static_cast<float>(v);
    return {g, g, g};
}

bool inEyeStrip(int y, int side)
{
    return (y + 0.5) * anatomy::textureSide / side < anatomy::skinRowTop;
}

bool inEyeDisc(int x, int y, int side)
{
    const double s = static_cast<double>(anatomy::textureSide) / side;
    const double cx = (x + 0.5) * s, cy = (y + 0.5) * s;
    for (double centre : {anatomy::eyeDiscRightColumn, anatomy::textureSide - anatomy::eyeDiscRightColumn})
        if (std::hypot(cx - centre, cy - anatomy::eyeDiscRow) <= anatomy::eyeDiscRadius)
            return true;
    return false;
}

// 1 over the face, 0 beyond its oval, at the back and under hair.
double faceWeight(const Vec3& p)
{
    const double oval = std::hypot(p.x / 7.0, (p.y + 2.8) / 10.0);
    return (1.0 - smoothstep(0.78, 1.0, oval)) * smoothstep(0.5, 3.5, p.z) * (1.0 - paint::hair(p)) *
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
            for (int c = 0; c < 3; ++c)
                image.at(x, y)[c] = kNeutral + d[c] * static_cast<float>(faceWeight(p));
        }
    }
    return image;
}

// Fine pores: a hash of the texel position, the same for mirrored texels.
Rgb pores(const Vec3& p)
{
    const double h = std::sin(std::abs(p.x) * 91.7 + p.y * 57.3 + p.z * 33.1) * 43758.5453;
    const double n = (h - std::floor(h)) - 0.5;
    return grey(7.0 * n);
}

std::vector<Vec3> freckleCentres()
{
    Random random(4242);
    std::vector<Vec3> centres;
    while (centres.size() < 140) {
        const Vec3 c{random.uniform(-5.0, 5.0), random.uniform(-4.5, 0.5), 0.0};
        const double onCheeksAndNose =
            std::exp(-std::pow((std::abs(c.x) - 2.8) / 2.2, 2.0) - std::pow((c.y + 2.2) / 1.8, 2.0));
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
    for (double line : {4.6, 5.5, 6.3})
        d += std::exp(-std::pow((p.y - line - 0.08 * x * x / 4.0) / 0.07, 2.0)) * (1.0 - smoothstep(3.0, 5.0, x));
    // Crow's feet at the outer corners of the eyes.
    const double cx = x - 4.6, cy = p.y + 0.1;
    const double r = std::hypot(cx, cy);
    if (cx > 0.0 && r < 1.3)
        d += 0.8 * std::pow(std::abs(std::sin(std::atan2(cy, cx) * 4.0)), 18.0) * (1.0 - r / 1.3);
    // Folds from the nose to the corners of the mouth.
    const double fold = std::abs(x - (1.9 + 0.35 * (-4.6 - p.y)));
    if (p.y < -4.2 && p.y > -7.2)
        d += 0.8 * std::exp(-std::pow(fold / 0.12, 2.0));
    return {static_cast<float>(-22.0 * d), static_cast<float>(-24.0 * d), static_cast<float>(-22.0 * d)};
}

} // namespace

ColourImage fadeImage(const TexelSurface& surface)
{
    ColourImage image(surface.side, surface.side);
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x < surface.side; ++x) {
            const double w = inEyeStrip(y, surface.side) ? (inEyeDisc(x, y, surface.side) ? 1.0 : 0.0)
                                                         : faceWeight(surface.points[size_t(y) * surface.side + x]);
            image.at(x, y) = grey(255.0 * w);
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
            image.at(x, y) = grey(255.0 * (1.0 - smoothstep(0.40, 0.48, u)));
        }
    return image;
}

std::vector<std::pair<std::string, ColourImage>> detailTextures(const TexelSurface& surface)
{
    const std::vector<Vec3> freckles = freckleCentres();
    const auto freckle = [&freckles](const Vec3& p) {
        double d = 0.0;
        for (const Vec3& c : freckles)
            d += std::exp(-(std::pow(p.x - c.x, 2.0) + std::pow(p.y - c.y, 2.0)) / 0.012);
        d = std::min(d, 1.0);
        return Rgb{static_cast<float>(-10.0 * d), static_cast<float>(-16.0 * d), static_cast<float>(-20.0 * d)};
    };
    return {{"Smooth", ColourImage(surface.side, surface.side, grey(kNeutral))},
            {"Pores", paintDetail(surface, pores)},
            {"Freckles", paintDetail(surface, freckle)},
            {"Wrinkles", paintDetail(surface, wrinkles)}};
}

} // namespace modelgen
