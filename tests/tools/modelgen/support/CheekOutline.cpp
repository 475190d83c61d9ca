#include "CheekOutline.h"

#include "SkinSection.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EarShape.h"

#include <algorithm>
#include <cmath>

using namespace modelgen;

namespace {

constexpr double kAzimuth = 0.35, kElevation = 0.2; // the program's view at its start
constexpr double kRowStep = 0.05;                   // cm between the outline's rows
constexpr double kFrontOfTheEars = 1.5;             // the cheekbone's widest point lies in front of the ear

// A point as the view sees it: x across the picture to the right, y up, z towards the viewer. The view tilts
// first and then turns, as the program's view rotation does.
Vec3 inView(const Vec3& p)
{
    const double ce = std::cos(kElevation), se = std::sin(kElevation), ca = std::cos(kAzimuth), sa = std::sin(kAzimuth);
    const Vec3 tilted{p.x, ce * p.y - se * p.z, se * p.y + ce * p.z};
    return {ca * tilted.x + sa * tilted.z, tilted.y, -sa * tilted.x + ca * tilted.z};
}

// The mean head's vertex that reaches furthest along `x` (its sign picks the side) in a band of heights.
size_t outermostVertex(const MeshPart& skin, double side, double low, double high, double frontOf)
{
    size_t best = 0;
    double most = -1e9;
    for (size_t i = 0; i < skin.positions.size(); ++i) {
        const Vec3& p = skin.positions[i];
        if (p.y >= low && p.y <= high && p.z > frontOf && side * p.x > most) {
            most = side * p.x;
            best = i;
        }
    }
    return best;
}

// The outline's right-hand edge in the picture at rows from `low` up to `high`: for each row the furthest
// right point of the triangles' edges that cross it.
std::vector<double> rightOutline(const std::vector<Vec3>& positions, const std::vector<Triangle>& triangles, double low,
                                 double high)
{
    std::vector<double> reach(static_cast<size_t>((high - low) / kRowStep) + 1, -1e9);
    std::vector<Vec3> seen(positions.size());
    std::transform(positions.begin(), positions.end(), seen.begin(), inView);
    for (const Triangle& t : triangles)
        for (int k = 0; k < 3; ++k) {
            const Vec3 &a = seen[t[k]], &b = seen[t[(k + 1) % 3]];
            if (a.y == b.y)
                continue;
            const double from = std::max(std::min(a.y, b.y), low), to = std::min(std::max(a.y, b.y), high);
            for (double i = std::ceil((from - low) / kRowStep); low + i * kRowStep <= to; ++i) {
                const double y = low + i * kRowStep;
                const double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                double& r = reach[static_cast<size_t>(i)];
                r = std::max(r, x);
            }
        }
    return reach;
}

// Whether a point of the mean head lies in the box round its left ear. The box reaches 3 cm out from the canal, past
// the rim, which stands up to 2.7 cm out from the head: a box that ended 1 cm out kept the rim's outer edge, which
// stood in the outline above the cheek of faces with large or protruding ears and counted as a dip under it.
bool inLeftEarBox(const Vec3& p)
{
    const EarAxes& ear = leftEarAxes();
    const Vec3 d = p - ear.canal;
    const double back = dot(d, ear.back), up = dot(d, ear.up), out = dot(d, ear.out);
    return back >= -0.8 && back <= 2.8 && up >= -2.7 && up <= 3.7 && out >= -0.4 && out <= 3.0;
}

} // namespace

CheekOutlineFinder::CheekOutlineFinder(const MeshPart& meanSkin)
    : cheekbone_(
          outermostVertex(meanSkin, 1.0, anatomy::cheekboneHeights[0], anatomy::cheekboneHeights[1], kFrontOfTheEars)),
      cheekboneRight_(
          outermostVertex(meanSkin, -1.0, anatomy::cheekboneHeights[0], anatomy::cheekboneHeights[1], kFrontOfTheEars)),
      jawAngle_(outermostVertex(meanSkin, 1.0, anatomy::gonionHeight - 0.2, anatomy::gonionHeight + 0.2, -1e9))
{
    for (const Triangle& t : meanSkin.triangles)
        if (!inLeftEarBox(meanSkin.positions[t[0]]) && !inLeftEarBox(meanSkin.positions[t[1]]) &&
            !inLeftEarBox(meanSkin.positions[t[2]]))
            withoutTheEar_.push_back(t);
}

double CheekOutlineFinder::deepestDip(const MeshPart& skin) const
{
    const double top = inView(skin.positions[cheekbone_]).y, bottom = inView(skin.positions[jawAngle_]).y;
    const std::vector<double> reach = rightOutline(skin.positions, withoutTheEar_, bottom, top);
    Section outline;
    for (size_t i = 0; i < reach.size(); ++i)
        outline.emplace_back(bottom + static_cast<double>(i) * kRowStep, reach[i]);
    const double width = length(skin.positions[cheekbone_] - skin.positions[cheekboneRight_]);
    return 100.0 * ::deepestDip(outline) / width;
}
