#include "tools/modelgen/support/MeshFolds.h"
#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace modelgen;

namespace {

// The left ear seen from above at height y: how far its rim's outer edge stands out from the head's side behind
// it (cm), which is what shows of the ear beside the head from the front, and the angle between the head's side
// and the line to the rim's edge from the mouth of the canal, where the ear grows out of the head.
struct EarFromAbove {
    double standingOut = 0.0;
    double degrees = 0.0;
};

EarFromAbove earFromAbove(const MeshPart& skin, double y)
{
    const Vec3 canal = leftEarAxes().canal;
    const auto seenFromTheSide = [&](double z) {
        const std::optional<MeshHit> hit = castRay(skin, {15.0, y, z}, {-1.0, 0.0, 0.0});
        return hit ? pointOf(skin, *hit) : Vec3{};
    };
    // The rim's edge is the outermost point behind the canal; the head's side the line through the skin 1.5 and
    // 2.5 cm behind it.
    Vec3 rim;
    for (double z = canal.z - 0.5; z > canal.z - 5.0; z -= 0.02)
        if (const Vec3 q = seenFromTheSide(z); q.x > rim.x)
            rim = q;
    const Vec3 near = seenFromTheSide(rim.z - 1.5), far = seenFromTheSide(rim.z - 2.5);
    const Vec3 forwards = normalized(near - far);
    const Vec3 out{forwards.z, 0.0, -forwards.x};
    const double standingOut = dot(rim - near, out);
    const Vec3 root{canal.x, y, canal.z};
    return {standingOut, radiansToDegrees(std::atan2(standingOut, dot(root - rim, forwards)))};
}

// How tall the slot under the front of the left ear's rim is (cm), `in` cm in from the plate's outline at `angle`
// round it: the gap a ray into the plate meets between the rim's underside and the head below; 0 where it meets the
// skin only once.
double slotHeight(const MeshPart& skin, double in, double angle)
{
    const EarAxes& ear = leftEarAxes();
    const EarPlateOval& o = kEarPlateOval;
    const Vec3 outside = ear.canal + ear.back * (o.centreU + (o.halfWidth - in) * std::cos(angle)) +
                         ear.up * (o.centreV + (o.halfLength - in) * std::sin(angle)) + ear.out * 5.0;
    std::vector<double> hits;
    double travelled = 0.0;
    while (hits.size() < 3) {
        const std::optional<MeshHit> hit = castRay(skin, outside - ear.out * travelled, ear.out * -1.0);
        if (!hit)
            break;
        travelled += hit->distance + 1e-5;
        hits.push_back(travelled);
    }
    return hits.size() == 3 ? hits[2] - hits[1] : 0.0;
}

} // namespace

// The rim and the grooves inside it shade smoothly along their length: along arcs round the back and the top of the
// left ear, 0.6 to 0.88 of the way out to its outline, the normal that shading interpolates from the mesh's vertices
// turns by at most 175 degrees in all. With each quad cut along whichever diagonal lay nearer the skin, neighbouring
// quads took turns and the normal swung to and fro as a row of teeth: 185 to 253 degrees.
TEST(EarMesh, TheRimAndItsGroovesShadeSmoothlyAlongTheirLength)
{
    constexpr double kMostTurningDegrees = 175.0;
    const MeshPart& skin = sharedModel().mesh.skin;
    const std::vector<Vec3> normals = vertexNormals(skin.positions, skin.triangles);
    const EarAxes& ear = leftEarAxes();
    // Only the skin near the ear, which the rays from outside it meet first.
    MeshPart near = skin;
    near.triangles.clear();
    for (const Triangle& t : skin.triangles)
        if (length(skin.positions[t[0]] - ear.canal) < 4.5)
            near.triangles.push_back(t);
    const auto shadingNormal = [&](double across, double along) {
        const Vec3 outside = ear.canal + ear.back * across + ear.up * along + ear.out * 6.0;
        const std::optional<MeshHit> hit = castRay(near, outside, ear.out * -1.0);
        Vec3 n;
        if (hit)
            for (int k = 0; k < 3; ++k)
                n += normals[near.triangles[hit->facet][k]] * hit->weights[k];
        return normalized(n);
    };
    // Arcs a share of the way out to the plate's outline, from below the back (-0.6 radians) over the top (pi/2)
    // to the front of the top (1.9).
    const EarPlateOval& o = kEarPlateOval;
    const auto arcNormal = [&](double share, double angle) {
        return shadingNormal(o.centreU + o.halfWidth * share * std::cos(angle),
                             o.centreV + o.halfLength * share * std::sin(angle));
    };
    for (const double share : {0.6, 0.7, 0.76, 0.82, 0.88}) {
        double turning = 0.0;
        Vec3 before = arcNormal(share, -0.6);
        for (double angle = -0.59; angle <= 1.9; angle += 0.01) {
            const Vec3 n = arcNormal(share, angle);
            turning += std::acos(std::clamp(dot(n, before), -1.0, 1.0));
            before = n;
        }
        EXPECT_LE(radiansToDegrees(turning), kMostTurningDegrees) << "along the arc " << share << " of the way out";
    }
}

// Where the front of the rim's top runs into the head, over the dip sunk under it, the skin bends without a kink:
// within 8 mm of the outline's point there, no two triangles that share an edge meet at more than 97.5 degrees on the
// mean head and the mean man and woman. With the dip fading out before the rim had sunk into the head, they met at
// 99.0, 99.1 and 98.9.
TEST(EarMesh, TheFrontOfTheRimRunsIntoTheHeadWithoutAKink)
{
    constexpr double kMostFoldDegrees = 97.5;
    const FaceModel& model = sharedModel();
    const std::vector<Triangle>& triangles = model.mesh.skin.triangles;
    const Vec3 join = leftEarOutline(2.71);
    const auto nearTheJoin = [&](const Vec3& centroid) { return length(centroid - join) <= 0.8; };
    for (const auto& [name, p] : meanHeads(model))
        EXPECT_LE(sharpestFold(p, triangles, nearTheJoin).degrees, kMostFoldDegrees) << name;
}

// The ear stands out from the side of the head, so that from the front its rim shows as a plate with the bowl
// partly in sight: seen from above at heights from above the canal to near the top, the rim's outer edge stands
// out from the head's side behind it by at least 2.2, 2.0, 1.8 and 1.5 cm. An ear that lay flat against the
// head stood out 1.6, 1.4, 1.45 and 1.35 cm (38 to 47 degrees from the canal's mouth), and from
// the front it showed as a thin strip beside the head.
TEST(EarMesh, TheRimStandsOutFromTheHeadSoThatTheEarShowsFromTheFront)
{
    struct Level {
        double aboveCanal; // cm
        double leastStandingOut;
    };
    constexpr Level levels[] = {{0.7, 2.2}, {1.4, 2.0}, {2.2, 1.8}, {2.8, 1.5}};
    const FaceModel& model = sharedModel();
    // Only the skin round the left ear, which the rays from beside it meet first.
    MeshPart skin = model.mesh.skin;
    skin.triangles.clear();
    for (const Triangle& t : model.mesh.skin.triangles)
        if (length(skin.positions[t[0]] - leftEarAxes().canal) < 7.0)
            skin.triangles.push_back(t);
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const Level& level : levels) {
            const EarFromAbove ear = earFromAbove(skin, leftEarAxes().canal.y + level.aboveCanal);
            EXPECT_GE(ear.standingOut, level.leastStandingOut)
                << name << ", " << level.aboveCanal << " cm above the canal (" << ear.degrees << " degrees)";
        }
    }
}

// From behind, the ear shows as a thin shell standing off the head: round the rim from its back to its upper back, at
// 0.45 and 0.6 cm in from the plate's outline (over the rim's roll and the groove inside it), the flap is at most
// 0.62 and 0.55 cm thick along the plate's normal on the mean head and the mean man and woman. A flap whose back
// lies flat under the plate while its front rises over the roll measures 0.75 to 0.81 and 0.60 to 0.75 cm there,
// and from behind the ear shows as a solid wedge joined broadly to the head.
TEST(EarMesh, TheEarsBackIsAThinShellBehindTheRim)
{
    struct Depth {
        double in;     // from the plate's outline (cm)
        double mostCm; // of the flap's thickness
    };
    constexpr Depth depths[] = {{0.45, 0.62}, {0.6, 0.55}};
    const EarAxes& ear = leftEarAxes();
    const EarPlateOval& o = kEarPlateOval;
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const double angle : {-0.4, 0.0, 0.4, 0.8})
            for (const Depth& depth : depths) {
                const Vec3 outside = ear.canal + ear.back * (o.centreU + (o.halfWidth - depth.in) * std::cos(angle)) +
                                     ear.up * (o.centreV + (o.halfLength - depth.in) * std::sin(angle)) + ear.out * 5.0;
                const std::optional<MeshHit> front = castRay(skin, outside, ear.out * -1.0);
                ASSERT_TRUE(front) << name << " at " << angle << " radians";
                const Vec3 into = outside - ear.out * (front->distance + 1e-5);
                const std::optional<MeshHit> back = castRay(skin, into, ear.out * -1.0);
                ASSERT_TRUE(back) << name << " at " << angle << " radians";
                EXPECT_LE(back->distance, depth.mostCm)
                    << name << ", " << depth.in << " cm in from the outline at " << angle << " radians";
            }
    }
}

// The head's skin round the back and the top of the ear, out to 1.5 cm past the ear's outline, has texels as
// close together as the head's skin further off: at most 4.5 mm apart in the modes' layout and 2.5 mm in the
// display texture, so that the hair's edge can run there. Sections that spread their texels evenly from the canal
// to the border, with relaxing sliding the border's vertices away from the sections' ends, leave those texels up
// to 6.3 and 7.4 mm apart.
TEST(EarMesh, TheSkinBehindAndAboveTheEarHasTexelsAsCloseAsTheHeadAround)
{
    struct Layout {
        const TexelSurface& surface;
        double mostApart; // cm
    };
    const FaceModel& model = sharedModel();
    const EarAxes& ear = leftEarAxes();
    const EarPlateOval& o = kEarPlateOval;
    for (const Layout& layout : {Layout{model.surface256, 0.45}, Layout{model.surface512, 0.25}}) {
        const TexelSurface& s = layout.surface;
        // Texels on the head (below the height of the ear's plate) between 0 and 120 degrees round the outline
        // from the back, from just past it to about 1.5 cm out.
        const auto nearTheEar = [&](size_t i) {
            const Vec3 d = s.points[i] - ear.canal;
            const double u = (dot(d, ear.back) - o.centreU) / o.halfWidth;
            const double v = (dot(d, ear.up) - o.centreV) / o.halfLength;
            const double r = std::hypot(u, v), degrees = radiansToDegrees(std::atan2(v, u));
            return s.covered[i] && s.points[i].x > 0.0 && dot(d, ear.out) < 0.3 && r > 1.05 && r < 1.5 &&
                   degrees >= 0.0 && degrees <= 120.0;
        };
        double widest = 0.0;
        Vec3 where{};
        for (int y = 0; y + 1 < s.side; ++y)
            for (int x = 0; x + 1 < s.side; ++x) {
                const size_t i = size_t(y) * s.side + x;
                if (!nearTheEar(i))
                    continue;
                for (const size_t j : {i + 1, i + size_t(s.side)})
                    if (nearTheEar(j) && length(s.points[j] - s.points[i]) > widest) {
                        widest = length(s.points[j] - s.points[i]);
                        where = s.points[i];
                    }
            }
        EXPECT_LE(widest, layout.mostApart)
            << s.side << " texels a side, at " << where.x << ", " << where.y << ", " << where.z;
    }
}

// The slot under the front of the rim's top closes gradually towards where the rim meets the head: at its mouth, 1 and
// 2 mm in from the outline, its height falls by at most 1.55 mm from one hundredth of a radian round the outline to
// the next on the mean head and the mean man and woman. A slot of even height that closed within a few hundredths of a
// radian fell by 1.6 to 2.7 mm in one step there, and seen from in front and above its end showed as a dark notch.
TEST(EarMesh, TheSlotUnderTheFrontOfTheRimClosesGradually)
{
    constexpr double kMostFallCm = 0.155;
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const double in : {0.1, 0.2}) {
            double before = slotHeight(skin, in, 2.3);
            for (double angle = 2.31; angle <= 2.8; angle += 0.01) {
                const double height = slotHeight(skin, in, angle);
                EXPECT_LE(before - height, kMostFallCm) << name << ", " << in << " cm in at " << angle << " radians";
                before = height;
            }
        }
    }
}
