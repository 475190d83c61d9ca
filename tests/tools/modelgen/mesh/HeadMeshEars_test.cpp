// The skin over the ears as it lies in the whole head's mesh: unfolded, never crossing itself, with a deep bowl,
// a rolled rim and a gap behind it.
#include "tools/modelgen/support/MeshFolds.h"
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"
#include "tools/modelgen/support/Slivers.h"

#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace modelgen;

namespace {

// The relief of the left ear, measured on the skin (cm).
struct EarRelief {
    double bowl = 0.0;        // how deep the bowl sinks between the flap before the canal and the inner ridge
    double insideRim = 0.0;   // the shallowest groove between the inner ridge and the rim, round the back and top
    double behindRim = 0.0;   // the shallowest groove behind the rim, between it and the head
    double standingOff = 0.0; // the least height of the rim's back edge over the head 1 cm behind it
};

EarRelief earRelief(const MeshPart& skin)
{
    const EarAxes& ear = leftEarAxes();
    // Height of the skin over the ear's plate at (across, along) it, seen along the plate's normal.
    const auto height = [&](double u, double v) {
        const Vec3 above = ear.canal + ear.back * u + ear.up * v + ear.out * 6.0;
        const std::optional<MeshHit> hit = castRay(skin, above, ear.out * -1.0);
        return hit ? dot(pointOf(skin, *hit) - ear.canal, ear.out) : -100.0;
    };
    EarRelief r;
    // Rows across the bowl at and either side of the canal.
    for (double v : {-0.3, 0.0, 0.3}) {
        Section row;
        for (double u = -0.9; u <= 1.9; u += 0.05)
            row.push_back({u, height(u, v)});
        r.bowl = std::max(r.bowl, deepestDip(row));
    }
    // From inside the inner ridge out to the plate's outline, at the back, the back of the top and the top.
    r.insideRim = 100.0;
    const EarPlateOval& o = kEarPlateOval;
    for (double angle : {0.0, 0.6, 1.2}) {
        Section outwards;
        for (double f = 0.3; f <= 0.92; f += 0.02)
            outwards.push_back({f, height(o.centreU + o.halfWidth * f * std::cos(angle),
                                          o.centreV + o.halfLength * f * std::sin(angle))});
        r.insideRim = std::min(r.insideRim, deepestDip(outwards));
    }
    // Level sections from the canal backwards, seen from the side: the rim is the outermost point behind the
    // canal; the groove lies within 2 cm behind it.
    r.behindRim = r.standingOff = 100.0;
    for (double v : {0.0, 0.7, 1.4}) {
        const Vec3 level = ear.canal + ear.up * v;
        Section backwards; // by -z, the skin's x
        for (double z = level.z - 0.5; z > level.z - 6.0; z -= 0.05)
            if (const std::optional<MeshHit> hit = castRay(skin, {15.0, level.y, z}, {-1.0, 0.0, 0.0}))
                backwards.push_back({-z, pointOf(skin, *hit).x});
        if (backwards.empty())
            return {}; // no skin beside the ear: every measure fails
        const auto rim = std::max_element(backwards.begin(), backwards.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        Section groove;
        double behind = rim->second;
        for (const auto& [minusZ, x] : backwards) {
            if (minusZ >= rim->first && minusZ <= rim->first + 2.0)
                groove.push_back({minusZ, x});
            if (std::abs(minusZ - rim->first - 1.0) < 0.026)
                behind = x;
        }
        r.behindRim = std::min(r.behindRim, deepestDip(groove));
        r.standingOff = std::min(r.standingOff, rim->second - behind);
    }
    return r;
}

} // namespace

// The ears' rims, ridges and bowls lie on the mesh without folds or slivers: within 4.5 cm of an ear no
// two triangles that share an edge meet at more than 100 degrees, and no triangle has an angle under
// 6 degrees. The old ear's bowl folded the skin over itself (neighbours at 144 degrees, angles of 1.3).
TEST(HeadMesh, EarsLieOnTheMeshWithoutFoldsOrSlivers)
{
    const FaceModel& model = sharedModel();
    const std::vector<Triangle>& triangles = model.mesh.skin.triangles;
    Vec3 ear;
    for (const Vec3& corner : leftEarBoxCorners())
        ear += corner * (1.0 / 8.0);
    const auto nearAnEar = [&](const Vec3& v) { return length(Vec3{std::abs(v.x), v.y, v.z} - ear) < 4.5; };
    const double leastSine = std::sin(degreesToRadians(6.0));
    for (const auto& [name, p] : meanHeads(model)) {
        int checked = 0;
        for (const Triangle& t : triangles) {
            const Vec3 centroid = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
            if (!nearAnEar(centroid))
                continue;
            ++checked;
            EXPECT_GT(smallestSine(p, t), leastSine)
                << name << ": sliver at " << centroid.x << ", " << centroid.y << ", " << centroid.z;
        }
        EXPECT_GT(checked, 2000) << name; // both ears and the skin round them
        const Fold fold = sharpestFold(p, triangles, nearAnEar);
        EXPECT_LT(fold.degrees, 100.0) << name << ": fold at " << fold.at.x << ", " << fold.at.y << ", " << fold.at.z;
    }
}

// Where the skin folds round the ear's rim and into the gap behind it, no part of it passes through another:
// no edge of a triangle near an ear crosses a triangle that does not share one of its ends. So it stays on
// the mean faces and with the ear's own shape modes at their extremes, which move the flap and the head
// behind it by different amounts.
TEST(HeadMesh, TheSkinRoundTheEarsNeverCrossesItself)
{
    const FaceModel& model = sharedModel();
    Vec3 ear;
    for (const Vec3& corner : leftEarBoxCorners())
        ear += corner * (1.0 / 8.0);
    std::vector<std::pair<std::string, std::vector<Vec3>>> faces;
    for (const auto& [name, positions] : meanHeads(model))
        faces.emplace_back(name, positions);
    for (const bool symmetric : {true, false}) {
        const std::vector<ShapeMode>& modes = symmetric ? model.shape.symmetric : model.shape.asymmetric;
        for (size_t k = 0; k < modes.size(); ++k)
            for (const double deviations : {-2.5, 2.5})
                if (modes[k].name.rfind("Ear ", 0) == 0) {
                    std::vector<double> coefficients(modes.size(), 0.0);
                    coefficients[k] = deviations;
                    faces.emplace_back(modes[k].name + " at " + std::to_string(deviations),
                                       symmetric ? synthesizeShape(model, coefficients, {})
                                                 : synthesizeShape(model, {}, coefficients));
                }
    }
    ASSERT_EQ(faces.size(), 9u); // the three mean faces and three ear modes both ways
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : faces) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double side : {1.0, -1.0}) {
            MeshPart nearby = skin;
            nearby.triangles.clear();
            for (const Triangle& t : skin.triangles) {
                const Vec3 centroid =
                    (skin.positions[t[0]] + skin.positions[t[1]] + skin.positions[t[2]]) * (1.0 / 3.0);
                if (length(Vec3{centroid.x * side, centroid.y, centroid.z} - ear) < 4.0)
                    nearby.triangles.push_back(t);
            }
            ASSERT_GT(nearby.triangles.size(), 1000u) << name;
            std::set<std::pair<int, int>> edges;
            for (const Triangle& t : nearby.triangles)
                for (int k = 0; k < 3; ++k)
                    edges.insert(std::minmax(t[k], t[(k + 1) % 3]));
            MeshPart others = nearby;
            for (const auto& [a, b] : edges) {
                others.triangles.clear();
                for (const Triangle& t : nearby.triangles)
                    if (std::find(t.begin(), t.end(), a) == t.end() && std::find(t.begin(), t.end(), b) == t.end())
                        others.triangles.push_back(t);
                const Vec3 from = skin.positions[a], along = skin.positions[b] - from;
                const std::optional<MeshHit> hit = castRay(others, from, normalized(along));
                EXPECT_FALSE(hit && hit->distance < length(along))
                    << name << ": the edge from " << from.x << ", " << from.y << ", " << from.z << " crosses the skin";
            }
        }
    }
}

// The ear has a person's relief, not a flat one: a bowl sunk deep towards the canal, a groove between the
// inner ridge and the rolled rim, and a back edge that stands off the head with a deep groove behind it.
// The flat ear this replaced measured 0.79, 0.085, 0.47 and 1.16 cm; the mean head now 1.09, 0.16, 0.90, 1.69.
TEST(HeadMesh, EarsHaveADeepBowlARolledRimAndStandOffTheHead)
{
    struct Least {
        const char* what;
        double EarRelief::*measure;
        double cm;
    };
    const Least least[] = {{"bowl", &EarRelief::bowl, 0.95},
                           {"groove inside the rim", &EarRelief::insideRim, 0.14},
                           {"groove behind the rim", &EarRelief::behindRim, 0.8},
                           {"back edge standing off the head", &EarRelief::standingOff, 1.5}};
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const EarRelief relief = earRelief(skin);
        for (const Least& l : least)
            EXPECT_GE(relief.*l.measure, l.cm) << name << ": " << l.what;
    }
}

// Behind its back, its top and its lobe the ear stands free of the head as a thin flap: a ray through the
// ear's plate from outside, a little in from its edge, crosses the skin of the ear's front and back, then air,
// then the skin of the head. The ear this replaced was a wedge with a groove along its foot: 1.1 cm thick at its
// edge, and solid down to the head 0.5 cm and more in from it. The next one stood free behind the upper two
// thirds of its back only: the top of its rim and its lobe were joined to the head; the one after it left the
// front quarter of the rim's top joined on, with no air under it at the three probes there. The mean head's flap
// is 0.47-0.86 cm thick, with 1.84, 1.29, 1.67, 0.78, 1.42, 0.71, 1.21, 0.52 and 0.99 cm of air behind it at the
// back, 0.85, 0.91 and 0.92 under the top of the rim, 0.69, 0.59 and 0.51 under its front quarter and 0.76, 0.87
// and 1.08 behind the lobe.
TEST(HeadMesh, TheBackOfTheEarStandsFreeOfTheHeadOverAGap)
{
    struct Probe {
        double across, up; // on the ear's plate from the canal (cm)
        double leastAir;   // between the ear's back and the head (cm)
    };
    // Along the back edge of the plate's outline the probes lie `in` from it.
    const EarPlateOval& o = kEarPlateOval;
    const auto back = [&](double up, double in, double leastAir) {
        const double a = (up - o.centreV) / o.halfLength;
        return Probe{o.centreU + o.halfWidth * std::sqrt(1.0 - a * a) - in, up, leastAir};
    };
    // Round the outline from the back (0) over the top (90) towards the front, `in` from it.
    const auto roundTheTop = [&](double degrees, double in, double leastAir) {
        const double a = degreesToRadians(degrees);
        return Probe{o.centreU + (o.halfWidth - in) * std::cos(a), o.centreV + (o.halfLength - in) * std::sin(a),
                     leastAir};
    };
    const Probe probes[] = {back(-0.2, 0.2, 1.3),
                            back(-0.2, 0.8, 0.9),
                            back(0.6, 0.2, 1.2),
                            back(0.6, 1.2, 0.5),
                            back(1.4, 0.2, 1.0),
                            back(1.4, 1.0, 0.45),
                            back(2.2, 0.2, 0.8),
                            back(2.2, 1.0, 0.2),
                            back(2.8, 0.5, 0.4),
                            // under the top of the rim, from its front to its back
                            {0.6, 3.32, 0.4},
                            {1.0, 3.4, 0.55},
                            {1.4, 3.02, 0.6},
                            // under the front quarter of the rim's top, to where it meets the head
                            roundTheTop(125.0, 0.3, 0.45),
                            roundTheTop(135.0, 0.3, 0.4),
                            roundTheTop(145.0, 0.3, 0.3),
                            // behind the lobe
                            {0.7, -2.33, 0.5},
                            {1.0, -2.1, 0.6},
                            {1.3, -2.03, 0.75}};
    constexpr double kMostThickness = 0.9; // of the flap along the ray
    const EarAxes& ear = leftEarAxes();
    // Distances along the ray to every crossing of the skin, in order.
    const auto crossings = [](const MeshPart& skin, const Vec3& from, const Vec3& dir) {
        std::vector<double> found;
        double travelled = 0.0;
        while (const std::optional<MeshHit> hit = castRay(skin, from + dir * travelled, dir)) {
            travelled += hit->distance + 1e-5;
            found.push_back(travelled);
        }
        return found;
    };
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const Probe& probe : probes) {
            const Vec3 outside = ear.canal + ear.back * probe.across + ear.up * probe.up + ear.out * 5.0;
            const std::vector<double> c = crossings(skin, outside, ear.out * -1.0);
            ASSERT_GE(c.size(), 4u) << name << " at " << probe.across << ", " << probe.up << ": no air behind the ear";
            EXPECT_LE(c[1] - c[0], kMostThickness) << name << " at " << probe.across << ", " << probe.up;
            EXPECT_GE(c[2] - c[1], probe.leastAir) << name << " at " << probe.across << ", " << probe.up;
        }
    }
}
