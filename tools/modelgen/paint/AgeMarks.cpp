#include "AgeMarks.h"

#include "modelgen/shape/Anatomy.h"
#include "FaceRegions.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace modelgen::paint {

namespace {

struct Crease {
    double ax, ay, bx, by; // ends seen from the front, on the subject's left
    double halfWidth;      // cm
    double depth = 1.0;    // share of the full line's darkening
};

// Creases fanning out from the eye's outer corner, under the lower lid, across the forehead and up from
// the upper lip's red. A few lines a couple of texels wide: the texture's texels lie 1 to 2 mm apart on
// the face, and narrower lines would break into dashes between them. The forehead's lines start past the
// midline, so that they cross it at full strength where they meet their mirror images. The upper lip's lines are
// fainter, so that their row of short dashes just above the red reads as creases, not as a moustache's hairs.
constexpr double kUpperLipLine = 0.6;
constexpr Crease kCreases[] = {
    {4.75, 0.25, 5.7, 0.75, 0.09},
    {4.8, 0.0, 5.85, -0.05, 0.09},
    {4.7, -0.25, 5.55, -0.8, 0.09},
    {2.2, -0.95, 3.9, -0.85, 0.1},
    {-1.5, 4.22, 3.6, 4.5, 0.11},
    {-1.5, 5.07, 3.4, 5.5, 0.11},
    {-1.5, 6.0, 2.8, 6.3, 0.1},
    {0.45, -6.0, 0.5, -5.5, 0.08, kUpperLipLine},
    {1.0, -6.1, 1.1, -5.55, 0.08, kUpperLipLine},
    {1.55, -6.2, 1.7, -5.7, 0.08, kUpperLipLine},
};

// The spots' grid (cm) and the share of its cells that hold one.
constexpr double kSpotCell = 1.6;
constexpr double kSpotShare = 0.3;
// The seeds of a cell's draws: whether it holds a spot, where in the cell, and how large.
constexpr unsigned kHasSpotSeed = 11, kSpotXSeed = 12, kSpotYSeed = 13, kSpotSizeSeed = 14;
// A spot's radius (cm): at least kSmallestSpot, up to kSpotSpread more; soft over its inner half.
constexpr double kSmallestSpot = 0.2, kSpotSpread = 0.3, kSpotCore = 0.5;
// The face's front, where the lines and spots lie, and the sunlit part of it, down to the cheeks.
constexpr double kMarksFrom = 3.0;
constexpr Ramp kSunlitDepths{2.0, 5.0}, kSunlitBottom{-5.5, -8.0};
// Spots keep this far (cm) below the hair.
constexpr Vec3 kBelowTheHair{0.0, 0.8, 0.0};
// How far the lines and the spots darken the skin at full strength.
constexpr Rgb kFineLineDarkening{-5.0f, -5.5f, -4.2f}, kAgeSpotDarkening{-5.0f, -6.5f, -7.5f};

// A value in [-1, 1] for a cell of the spots' grid; each seed draws another.
double cellValue(double cx, double cy, unsigned seed)
{
    // The noise takes its lattice's own values at the lattice's points.
    return valueNoise({cx, cy, 0.0}, 1.0, seed);
}

} // namespace

double fineLines(const Vec3& p)
{
    if (p.z < kMarksFrom)
        return 0.0;
    double line = 0.0;
    for (const Crease& c : kCreases)
        line = std::max(line, c.depth * alongFold(p, c.ax, c.ay, c.bx, c.by, c.halfWidth));
    return line * skin(p) * (1.0 - lips(p)) * (1.0 - brows(p));
}

double ageSpots(const Vec3& p)
{
    // Round spots, a few millimetres to a centimetre across, at most one to a cell of a grid over the face
    // seen from the front: spots where a smooth noise peaked would come out as slivers and rings.
    const double x = std::abs(p.x) / kSpotCell, y = p.y / kSpotCell;
    double spot = 0.0;
    for (double cx = std::floor(x) - 1.0; cx <= std::floor(x) + 1.0; ++cx)
        for (double cy = std::floor(y) - 1.0; cy <= std::floor(y) + 1.0; ++cy) {
            const auto draw = [&](unsigned seed) { return 0.5 + 0.5 * cellValue(cx, cy, seed); };
            if (draw(kHasSpotSeed) > kSpotShare)
                continue;
            const double dx = x - cx - draw(kSpotXSeed), dy = y - cy - draw(kSpotYSeed);
            const double radius = (kSmallestSpot + kSpotSpread * draw(kSpotSizeSeed)) / kSpotCell;
            spot = std::max(spot, 1.0 - smoothstep(kSpotCore * radius, radius, std::hypot(dx, dy)));
        }
    // On the front of the face, down to the cheeks, where the sun reaches it most.
    const double sunlit = smoothstep(kSunlitDepths, p.z) * (1.0 - smoothstep(kSunlitBottom, p.y));
    // Not at the hairline, where a spot cut off by the hair reads as a stain on it.
    const double clearOfHair = skin(p + kBelowTheHair);
    return spot * sunlit * clearOfHair * (1.0 - lips(p)) * (1.0 - brows(p));
}

Rgb fineLineShade(const Vec3& p)
{
    return scaled(kFineLineDarkening, fineLines(p));
}

Rgb ageSpotColour(const Vec3& p)
{
    return scaled(kAgeSpotDarkening, ageSpots(p));
}

} // namespace modelgen::paint
