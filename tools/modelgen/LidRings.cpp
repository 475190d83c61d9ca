#include "LidRings.h"

#include "Anatomy.h"
#include "HeadShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace modelgen {

namespace {

// Rings from the margin out to the upper lid's crease (or the lower lid's groove), as fractions of the
// skin's length between the two: closest at the margin and at the crease.
constexpr std::array<double, 5> kBandRings{0.2, 0.45, 0.7, 0.9, 1.0};
// Rings beyond the crease over the fold, which stands out of the band within a few millimetres (cm).
constexpr std::array<double, 4> kFoldRings{0.05, 0.13, 0.25, 0.4};
// Rings beyond them, as fractions of the rest of the way to the rectangle.
constexpr std::array<double, 2> kOuterRings{0.3, 0.65};
constexpr double kBand = anatomy::eyeballRadius + anatomy::lidThickness; // the lid's height over the eyeball's centre
// Samples along each spoke, to measure the skin's length and find the crease.
constexpr int kSpokeSamples = 64;
// The length of skin from the margin to the crease where the lids meet at the corners and have none (cm).
constexpr double kCornerCrease = 0.6;

// Where the line from the opening's middle through `towards` crosses the lid margin.
EyeAngles rimCrossing(const EyeAngles& towards)
{
    const EyeAngles centre{0.0, 0.5 * (upperLid(0.0) + lowerLid(0.0))};
    const EyeAngles d{towards.ax - centre.ax, towards.ay - centre.ay};
    const auto at = [&](double t) { return EyeAngles{centre.ax + t * d.ax, centre.ay + t * d.ay}; };
    // Points beside the inner corner lie far in front of the eyeball, at angles still inside the opening.
    double lo = 0.0, hi = 1.0;
    while (openingField(at(hi)) < 0.0)
        hi *= 2.0;
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        (openingField(at(mid)) < 0.0 ? lo : hi) = mid;
    }
    return at(lo);
}

// The spokes nearest the two corners end exactly on them, so that the opening keeps its points.
void pinCorners(std::vector<EyeAngles>& rim)
{
    for (const double ax : {anatomy::openingHalfWidth, -anatomy::openingHalfWidth}) {
        const EyeAngles corner{ax, upperLid(ax)};
        const auto nearest = std::min_element(rim.begin(), rim.end(), [&](const EyeAngles& a, const EyeAngles& b) {
            return std::hypot(a.ax - ax, a.ay - corner.ay) < std::hypot(b.ax - ax, b.ay - corner.ay);
        });
        *nearest = corner;
    }
}

GridParam along(const GridParam& from, const GridParam& to, double f)
{
    return {from.t + f * (to.t - from.t), from.s + f * (to.s - from.s)};
}

Vec3 skinAt(const GridParam& g)
{
    return outerSurfacePoint(anatomy::rayCentre, rayDirection(g));
}

// The fractions of the way from the rectangle (0) to the margin (1) at which the rings cross one spoke,
// from the rectangle inwards. `edge` is the margin's front edge.
std::vector<double> ringFractions(const GridParam& outer, const GridParam& margin, const Vec3& edge, double strength)
{
    // The skin along the spoke from the margin's edge outwards: the length walked and the lid level reached.
    // The rays near the margin's own end may pass the edge and find the lid's thickness behind it.
    struct Sample {
        double fraction, length, level;
    };
    std::vector<Sample> samples;
    Vec3 last;
    double nearestEdge = 1e9;
    for (int i = kSpokeSamples; i >= 0; --i) {
        const double f = static_cast<double>(i) / kSpokeSamples;
        const Vec3 p = skinAt(along(outer, margin, f));
        if (length(p - edge) < nearestEdge) {
            nearestEdge = length(p - edge);
            samples.clear();
            last = p;
        }
        const double walked = samples.empty() ? 0.0 : samples.back().length + length(p - last);
        const double outOfBand = length(p - anatomy::leftEyeCentre) - kBand;
        samples.push_back({f, walked, lidLevel(eyeAnglesOf(p, true), outOfBand)});
        last = p;
    }
    const double total = samples.back().length;
    // Where the lid shows its relief, the crease (level 1) sets the rings' spacing; at the corners, where
    // the lids meet, a typical lid's does, and between the two they blend.
    double crease = kCornerCrease;
    for (size_t k = 1; k < samples.size(); ++k)
        if (samples[k].level >= 1.0) {
            const Sample &a = samples[k - 1], &b = samples[k];
            const double onLid = a.length + (b.length - a.length) * (1.0 - a.level) / (b.level - a.level);
            crease = strength * onLid + (1.0 - strength) * kCornerCrease;
            break;
        }
    crease = std::min(crease, 0.6 * total);
    std::vector<double> lengths;
    for (const double r : kBandRings)
        lengths.push_back(r * crease);
    // Where the rectangle lies close, the fold's rings close up to leave room for the outer ones.
    const double foldScale = std::min(1.0, 0.5 * (total - crease) / kFoldRings.back());
    for (const double r : kFoldRings)
        lengths.push_back(crease + r * foldScale);
    const double inner = lengths.back();
    for (const double r : kOuterRings)
        lengths.push_back(inner + r * (total - inner));
    // From the rectangle inwards.
    std::vector<double> fractions;
    for (auto at = lengths.rbegin(); at != lengths.rend(); ++at) {
        const auto beyond =
            std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.length >= *at; });
        const Sample &b = *beyond, &a = *(beyond - 1);
        fractions.push_back(a.fraction + (b.fraction - a.fraction) * (*at - a.length) / (b.length - a.length));
    }
    return fractions;
}

} // namespace

LidRings layLeftLidRings(const std::vector<LidPoint>& perimeter)
{
    LidRings lid;
    for (const LidPoint& p : perimeter)
        lid.rim.push_back(rimCrossing(eyeAnglesOf(p.position, true)));
    pinCorners(lid.rim);
    const size_t n = perimeter.size();
    lid.rings.assign(kBandRings.size() + kFoldRings.size() + kOuterRings.size() + 2, std::vector<LidPoint>(n));
    for (size_t k = 0; k < n; ++k) {
        const Vec3 rim = eyeballPoint(lid.rim[k], true);
        const GridParam margin = gridParamOf(rim);
        // The margin's front edge, where the lid's thickness stands on the eyeball: at the corners the skin's
        // rays graze the skin there and cannot find it.
        const Vec3 edge = anatomy::leftEyeCentre + (rim - anatomy::leftEyeCentre) * (kBand / anatomy::eyeballRadius);
        const std::vector<double> fractions =
            ringFractions(perimeter[k].param, margin, edge, lidReliefStrength(lid.rim[k].ax));
        for (size_t r = 0; r < fractions.size(); ++r) {
            const GridParam g = along(perimeter[k].param, margin, fractions[r]);
            lid.rings[r][k] = {skinAt(g), g};
        }
        lid.rings[fractions.size()][k] = {edge, gridParamOf(edge)};
        lid.rings.back()[k] = {rim, margin};
    }
    return lid;
}

LidRings mirroredLidRings(const LidRings& left)
{
    LidRings right = left;
    for (auto& ring : right.rings)
        for (LidPoint& p : ring)
            p = {mirrored(p.position), {-p.param.t, p.param.s}};
    return right;
}

} // namespace modelgen
