// The skin of the lids: the band under the upper lid's fold, the fold's crease and front, and the corners.
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"
#include "tools/modelgen/support/Slivers.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace modelgen;

namespace {

// The skin's section by the plane x = `x`, followed along the skin from where it crosses the edge nearest
// `from` onwards in the direction of rising y, until it rises past `toY`: (y, z) where it crosses each edge.
// Unlike rays from the front, it runs on wherever the skin folds back under itself.
Section sectionAlongTheSkin(const MeshPart& skin, double x, const Vec3& from, double toY)
{
    using Edge = std::pair<int, int>;
    std::map<Edge, std::pair<double, double>> crossing;
    std::map<Edge, std::vector<Edge>> next;
    for (const Triangle& t : skin.triangles) {
        std::vector<Edge> crossed;
        for (int k = 0; k < 3; ++k) {
            const Vec3 &a = skin.positions[t[k]], &b = skin.positions[t[(k + 1) % 3]];
            if ((a.x >= x) == (b.x >= x))
                continue;
            const Edge e{std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])};
            const double f = (x - a.x) / (b.x - a.x);
            crossing[e] = {a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
            crossed.push_back(e);
        }
        if (crossed.size() == 2) {
            next[crossed[0]].push_back(crossed[1]);
            next[crossed[1]].push_back(crossed[0]);
        }
    }
    const auto distance = [&](const Edge& e) {
        return std::hypot(crossing[e].first - from.y, crossing[e].second - from.z);
    };
    Edge at = crossing.begin()->first;
    for (const auto& [e, point] : crossing)
        if (distance(e) < distance(at))
            at = e;
    Section section{crossing[at]};
    Edge came = at;
    for (const Edge& e : next[at])
        if (crossing[e].first > crossing[at].first)
            came = at, at = e;
    while (section.size() < crossing.size() && crossing[at].first <= toY) {
        section.push_back(crossing[at]);
        const std::vector<Edge>& ways = next[at];
        const auto onwards = std::find_if(ways.begin(), ways.end(), [&](const Edge& e) { return e != came; });
        if (onwards == ways.end())
            break;
        came = at;
        at = *onwards;
    }
    return section;
}

} // namespace

// The upper lid shows as a narrow band of lid under a fold that hangs over the rest of it. Along a vertical
// section through the pupil, followed along the skin, the skin runs from the margin's front edge up and back
// over 6 to 10 mm of lid to a crease; the fold hangs down in front of the lid so that seen from the front a
// band at most 3.5 mm high shows between the margin's edge and the fold's lowest point; the fold stands at least
// 1.2 mm in front of the crease and the crease lies at least 1 mm behind the line from the band to the fold.
// Before, the lid ran 4.4 mm up to where the socket's roof came down to it as a wall; then 6.8 mm to a crease
// that the fold did not hang over, which showed a band 5.8 mm high.
TEST(HeadMesh, UpperLidShowsABandUnderAFoldAboveItsCrease)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const Vec3 margin = eyeballPoint({0.0, upperLid(0.0)}, true);
    for (const auto& [name, positions] : meanHeads(model)) {
        SCOPED_TRACE(name);
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        const Section section = sectionAlongTheSkin(skin, margin.x, margin, margin.y + 2.0);
        std::vector<double> walked{0.0};
        for (size_t k = 1; k < section.size(); ++k)
            walked.push_back(walked.back() + std::hypot(section[k].first - section[k - 1].first,
                                                        section[k].second - section[k - 1].second));
        // The margin's edge: the foremost point within 2.5 mm above the margin.
        size_t edge = 0;
        for (size_t k = 0; k < section.size() && section[k].first <= margin.y + 0.25; ++k)
            if (section[k].second > section[edge].second)
                edge = k;
        // The crease: the rearmost point within 11 mm of skin from the edge.
        size_t crease = edge;
        for (size_t k = edge; k < section.size() && walked[k] - walked[edge] <= 1.1; ++k)
            if (section[k].second < section[crease].second)
                crease = k;
        double lowestAbove = section[crease].first, foremost = section[crease].second, groove = 0.0;
        for (size_t b = crease; b < section.size() && walked[b] - walked[crease] <= 0.8; ++b) {
            lowestAbove = std::min(lowestAbove, section[b].first);
            foremost = std::max(foremost, section[b].second);
            for (size_t a = edge; a < crease; ++a) {
                // How far the crease lies behind the line from a to b.
                const double dy = section[b].first - section[a].first, dz = section[b].second - section[a].second;
                const double across = std::hypot(dy, dz);
                const double behind = (dy * (section[a].second - section[crease].second) -
                                       dz * (section[a].first - section[crease].first)) /
                                      across;
                groove = std::max(groove, std::abs(dy) > 1e-9 ? behind * (dy > 0.0 ? 1.0 : -1.0) : 0.0);
            }
        }
        const double lid = walked[crease] - walked[edge];
        const double band = lowestAbove - section[edge].first;
        EXPECT_GE(lid, 0.6) << "lid from the margin to the crease";
        EXPECT_LE(lid, 1.0) << "lid from the margin to the crease";
        EXPECT_LE(band, 0.35) << "height of the band seen from the front";
        EXPECT_GE(foremost - section[crease].second, 0.12) << "fold in front of the crease";
        EXPECT_GE(groove, 0.1) << "depth of the crease";
    }
}

// The fold over the upper lid is a roll of skin that runs on up into the brow: seen from the side, the skin's
// outline from the fold's lowest edge up to the brow's foremost point never falls back by more than 0.5 mm, at
// the pupil and 6 mm either side of it. Before, the fold's front followed the eyeball's curve back under a cut
// in the socket's roof and stood out as a shelf: the outline fell back 1.3 to 2.3 mm above it at the pupil and
// outwards of it.
TEST(HeadMesh, TheFoldOverTheUpperLidRunsUpIntoTheBrowWithoutAShelf)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const Vec3 margin = eyeballPoint({0.0, upperLid(0.0)}, true);
    constexpr double kStep = 0.05;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double x : {margin.x - 0.6, margin.x, margin.x + 0.6}) {
            SCOPED_TRACE(std::string(name) + " at x " + std::to_string(x));
            // The skin's depth seen from the front, every kStep up from the lid 1 mm above its margin.
            std::vector<double> outline;
            for (double y = margin.y + 0.1; y <= anatomy::browHeight + 0.7; y += kStep) {
                const std::optional<MeshHit> hit = castFromFront(skin, x, y);
                outline.push_back(hit ? pointOf(skin, *hit).z : -1e9);
            }
            // The fold's lowest edge: where the outline steps forward most, within 7 mm above that.
            size_t edge = 0;
            for (size_t k = 1; k < outline.size() && k * kStep <= 0.7; ++k)
                if (outline[k] - outline[k - 1] > outline[edge + 1] - outline[edge])
                    edge = k - 1;
            const size_t brow = std::max_element(outline.begin(), outline.end()) - outline.begin();
            double foremost = outline[edge + 1], fallsBack = 0.0;
            for (size_t k = edge + 1; k <= brow; ++k) {
                foremost = std::max(foremost, outline[k]);
                fallsBack = std::max(fallsBack, foremost - outline[k]);
            }
            EXPECT_LT(fallsBack, 0.05) << "the outline falls back above the fold";
        }
    }
}

// The rings round the lids leave no slivers where the spokes fan into the eyes' corners: within 8 mm of either
// corner of either eye no triangle of the skin has an angle under 2 degrees. Before, the rings that follow the
// fold and the groove in the middle of the lids stayed as close together at the corners, which have neither:
// angles of 0.7 degrees at the outer corner and 1.3 above the inner one, in triangles whose longest edge was 70
// and 45 times their shortest.
TEST(HeadMesh, TheLidsCornersHaveNoSlivers)
{
    const FaceModel& model = sharedModel();
    const std::vector<Triangle>& triangles = model.mesh.skin.triangles;
    const double leastSine = std::sin(degreesToRadians(2.0));
    std::vector<Vec3> corners;
    for (const double ax : {anatomy::openingHalfWidth, -anatomy::openingHalfWidth})
        for (const bool leftEye : {true, false})
            corners.push_back(eyeballPoint({ax, upperLid(ax)}, leftEye));
    for (const auto& [name, p] : meanHeads(model)) {
        SCOPED_TRACE(name);
        int checked = 0;
        for (const Triangle& t : triangles) {
            const Vec3 centroid = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
            if (std::none_of(corners.begin(), corners.end(), [&](const Vec3& c) { return length(centroid - c) < 0.8; }))
                continue;
            ++checked;
            EXPECT_GT(smallestSine(p, t), leastSine)
                << "sliver at " << centroid.x << ", " << centroid.y << ", " << centroid.z;
        }
        EXPECT_GT(checked, 400); // the rings at all four corners
    }
}

// At the outer corner the lower lid passes under the end of the upper one: 1 and 2 mm in from the corner the
// upper lid's margin stands at least 0.3 mm further out of the eyeball than the lower lid's, along rays from the
// eyeball's centre just beyond each margin. Before, the lower lid's stood level with the upper's or up to 0.6 mm
// further out, and ran up against its end.
TEST(HeadMesh, TheLowerLidPassesUnderTheUpperOneAtTheOuterCorner)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    // The skin's height over the eyeball along the ray through the given angles.
    const auto standsOut = [&](const EyeAngles& a) {
        const Vec3 dir = normalized(eyeballPoint(a, true) - anatomy::leftEyeCentre);
        const std::optional<MeshHit> hit = castRay(skin, anatomy::leftEyeCentre, dir);
        return hit ? hit->distance - anatomy::eyeballRadius : -1.0;
    };
    constexpr double kBeyondMargin = 0.02; // radians
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double fromCorner : {0.1, 0.2}) {
            SCOPED_TRACE(std::string(name) + ", cm from the corner " + std::to_string(fromCorner));
            const double ax = anatomy::openingHalfWidth - fromCorner / anatomy::eyeballRadius;
            const double upper = standsOut({ax, upperLid(ax) + kBeyondMargin});
            const double lower = standsOut({ax, lowerLid(ax) - kBeyondMargin});
            EXPECT_GT(lower, 0.0) << "the lower lid's margin";
            EXPECT_GT(upper - lower, 0.03) << "upper " << upper << ", lower " << lower;
        }
    }
}

// The fold's crease runs out above the inner corner of the eye instead of ending in a hook: every triangle of the
// mean head that faces the front over the inner half of the upper lid, up to 5 mm of the skin out of the lid's band,
// faces within 50 degrees of the way the head's field rises at its centroid. Before, the slot under the fold stopped
// at full depth where it grew too narrow, and the spoke there dipped into the notch it left: triangles 60 to 71
// degrees off the skin drew a short dark stroke down from the crease's end.
TEST(HeadMesh, TheFoldsCreaseRunsOutAboveTheInnerCornerWithoutAHook)
{
    const FaceModel& model = sharedModel();
    const std::vector<Vec3>& p = model.positions;
    constexpr double kBand = anatomy::eyeballRadius + anatomy::lidThickness;
    int checked = 0;
    for (const Triangle& t : model.mesh.skin.triangles) {
        const Vec3 centroid = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
        const EyeAngles a = eyeAnglesOf(centroid, true);
        const double aboveMargin = a.ay - upperLid(a.ax);
        const Vec3 normal = normalized(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
        if (centroid.x < 0.0 || a.ax < -anatomy::openingHalfWidth || a.ax > -0.3 || aboveMargin < 0.02 ||
            length(centroid - anatomy::leftEyeCentre) > kBand + 0.5 || normal.z < 0.2)
            continue;
        ++checked;
        const double off = radiansToDegrees(std::acos(std::clamp(dot(normal, surfaceNormal(centroid)), -1.0, 1.0)));
        EXPECT_LT(off, 50.0) << "triangle at " << centroid.x << ", " << centroid.y << ", " << centroid.z;
    }
    EXPECT_GT(checked, 30);
}

// The fold's front shades without streaks down it. Along rows across the fold's front seen from the front, 5 to 8 mm
// above the upper lid's margin and from 9 mm inwards to 11 mm outwards of the pupil, the shading of the skin's
// interpolated normals by a light from the upper left never strays by more than 0.045 from its average over 2.6 mm
// of the row, and by 0.011 in root mean square. Before, the quads between the lid's rings were cut by whichever
// diagonal faced the skin better, so neighbouring quads took turns: the shading strayed by up to 0.08, and by 0.007
// to 0.018 in root mean square, in streaks as wide as the spokes' spacing.
TEST(HeadMesh, TheFoldsFrontShadesWithoutStreaks)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    skin.positions.assign(model.positions.begin(), model.positions.begin() + skin.positions.size());
    const std::vector<Vec3> normals = vertexNormals(skin.positions, skin.triangles);
    const Vec3 light = normalized(Vec3{-0.45, 0.55, 1.0});
    const Vec3 margin = eyeballPoint({0.0, upperLid(0.0)}, true);
    constexpr double kStep = 0.02;
    constexpr int kHalfWindow = 6; // samples either side: 2.6 mm in all
    for (const double up : {0.5, 0.6, 0.7, 0.8}) {
        std::vector<double> shade;
        for (double x = margin.x - 0.9; x <= margin.x + 1.1; x += kStep) {
            const std::optional<MeshHit> hit = castFromFront(skin, x, margin.y + up);
            ASSERT_TRUE(hit);
            const Triangle& t = skin.triangles[hit->facet];
            Vec3 n{};
            for (int k = 0; k < 3; ++k)
                n = n + normals[t[k]] * hit->weights[k];
            shade.push_back(std::max(0.0, dot(normalized(n), light)));
        }
        double squares = 0.0;
        size_t counted = 0;
        for (size_t i = kHalfWindow; i + kHalfWindow < shade.size(); ++i, ++counted) {
            double average = 0.0;
            for (size_t j = i - kHalfWindow; j <= i + kHalfWindow; ++j)
                average += shade[j] / (2 * kHalfWindow + 1);
            squares += (shade[i] - average) * (shade[i] - average);
            EXPECT_LT(std::abs(shade[i] - average), 0.045)
                << "at " << margin.x - 0.9 + i * kStep << ", " << margin.y + up;
        }
        EXPECT_LT(std::sqrt(squares / counted), 0.011) << "along the row " << up << " cm above the margin";
    }
}
