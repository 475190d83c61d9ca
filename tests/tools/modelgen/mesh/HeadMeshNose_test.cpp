// The skin of the nose's tip, underside and wings: open, lined nostrils hidden from the side, and shading
// as the skin faces.
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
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

// The nose's underside seen from below and a little from the front, along one level section at depth z: how
// far up the skin lies above the height of the nostrils' openings at each x (cm, every millimetre).
Section undersideSection(const MeshPart& skin, double z)
{
    const Vec3 up = normalized(Vec3{0.0, 1.0, -0.3});
    Section section;
    for (double x = -1.6; x <= 1.6; x += 0.01) {
        const Vec3 level{x, anatomy::alarHeight - 0.2, z};
        if (const std::optional<MeshHit> hit = castRay(skin, level - up * 10.0, up))
            section.emplace_back(x, dot(pointOf(skin, *hit) - level, up));
    }
    return section;
}

// The highest (up > 0) or lowest point of a section between two places along it.
std::pair<double, double> extreme(const Section& section, double from, double to, double up)
{
    std::pair<double, double> best{from, -1e9 * up};
    for (const auto& [x, height] : section)
        if (x >= from && x <= to && (height - best.second) * up > 0.0)
            best = {x, height};
    return best;
}

} // namespace

// Seen from below, each nostril opens as a hollow at least 4 mm deep beside the columella, whose foot hangs
// down between the two openings, and at least 2.5 mm deep inside the wing's rim (1.5 mm at the front, where
// the opening runs up under the tip), and the rim curves round the opening towards the tip: from the
// opening's back to its middle it comes at least 1.5 mm nearer the midline. On the old skin, whose nostrils
// were only painted, the underside rose from the columella into the wings with no rim more than 2 mm below
// the highest point beside the columella, and none at all at the front. The first cut openings ended in a
// point under the tip: 1.0-1.4 mm inside the rim 1 cm ahead of the face's plane there. The sections are placed
// from the opening's middle, so that they follow the nostril when the nose is reshaped.
TEST(HeadMesh, NostrilsOpenBetweenTheColumellaAndTheRimsOfTheWings)
{
    struct Across {
        double ahead;        // of the opening's middle: the depth of a level section across the openings
        double insideTheRim; // least depth of the opening inside the wing's rim (cm)
    };
    const Across sections[] = {{-0.42, 0.25}, {-0.22, 0.25}, {-0.02, 0.25}, {0.18, 0.15}, {0.28, 0.15}};
    const double openingZ = leftNostrilAxis().opening.z;
    const double back = openingZ + sections[0].ahead, middle = openingZ + sections[3].ahead;
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const double side : {-1.0, 1.0}) {
            std::map<double, double> rimAt; // by depth, the distance of the rim's lowest point from the midline
            for (const auto& [ahead, insideTheRim] : sections) {
                const double z = openingZ + ahead;
                SCOPED_TRACE(std::string(name) + (side > 0 ? ", left" : ", right") + " nostril at depth " +
                             std::to_string(z));
                Section section = undersideSection(skin, z);
                for (auto& point : section)
                    point.first *= side; // this side's nostril at x > 0
                const double columella = extreme(section, -0.15, 0.15, -1.0).second;
                const auto [openingX, opening] = extreme(section, 0.2, 1.0, 1.0);
                const auto [rimX, rim] = extreme(section, openingX, openingX + 0.8, -1.0);
                EXPECT_GT(opening - columella, 0.4) << "the opening beside the columella";
                EXPECT_GT(opening - rim, insideTheRim) << "the opening inside the wing's rim";
                rimAt[z] = rimX;
            }
            EXPECT_GT(rimAt[back] - rimAt[middle], 0.15) << name << ": the rim curves round the opening";
        }
    }
}

// Seen level from the side, between three-quarter view and profile, the wing's rim hides the inside of its
// nostril: at most 2 mm² of skin more than 0.5 mm up inside a nostril shows at 35 degrees, and 0.5 mm² at
// 45. With the rim 2 to 3 mm higher than the columella's foot, 7.2 and 5.3 mm² showed, as a dark slot between
// the wing and the cheek.
TEST(HeadMesh, TheWingsHideTheInsideOfTheNostrilsFromTheSide)
{
    struct View {
        double yawDegrees;
        double mostSquareMm;
    };
    constexpr double kStep = 0.02; // between the sight lines (cm)
    const MeshPart& skin = sharedModel().mesh.skin;
    for (const View& view : {View{35.0, 2.0}, View{45.0, 0.5}}) {
        const double yaw = degreesToRadians(view.yawDegrees);
        for (const double side : {-1.0, 1.0}) {
            // Level sight lines towards this side's nostril from in front of the same side.
            const Vec3 sight{-side * std::sin(yaw), 0.0, -std::cos(yaw)},
                across{std::cos(yaw), 0.0, -side * std::sin(yaw)};
            int inside = 0;
            for (double y = -4.6; y <= -3.8; y += kStep)
                for (double t = -1.0; t <= 1.0; t += kStep) {
                    const Vec3 through = Vec3{0.6 * side, y, 9.6} + across * t;
                    if (const std::optional<MeshHit> hit = castRay(skin, through - sight * 20.0, sight))
                        inside += nostrilDepth(pointOf(skin, *hit)) > 0.05;
                }
            EXPECT_LE(inside * kStep * kStep * 100.0, view.mostSquareMm)
                << (side > 0 ? "left" : "right") << " nostril at " << view.yawDegrees << " degrees";
        }
    }
}

// Each nostril is lined by rows that follow its rim down the wall to the roof, so no large triangle lids its
// opening, and the normals a viewer takes from the triangles round the rim and under the tip follow the skin's.
// When the lattice stepped from the rim straight onto the roof, triangles of up to 0.21 cm² lay across each
// opening (about 0.01 outside it), and they tipped those normals by up to 49 degrees into the opening, which
// showed as a hard dark edge on the wing's rim and a dark line under the tip; on average they leant 11 degrees.
TEST(HeadMesh, TheNostrilsAreLinedWithoutLidsAndShadeAsTheirRimsFace)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const std::vector<Vec3>& p = skin.positions;
    double largest = 0.0;
    Vec3 largestAt;
    for (const Triangle& t : skin.triangles) {
        if (std::none_of(t.begin(), t.end(), [&](int v) { return nostrilDepth(p[v]) > 0.02; }))
            continue;
        const double area = 0.5 * length(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
        if (area > largest) {
            largest = area;
            largestAt = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
        }
    }
    EXPECT_LT(largest, 0.04) << "cm² inside a nostril at " << largestAt.x << ", " << largestAt.y << ", " << largestAt.z;
    // The rim and the skin round it within 7.5 mm of the opening's middle.
    const std::vector<Vec3> normals = vertexNormals(p, skin.triangles);
    const Vec3 opening = leftNostrilAxis().opening;
    double mostLean = 0.0, allLean = 0.0;
    int count = 0;
    Vec3 leanAt;
    for (size_t v = 0; v < p.size(); ++v) {
        const Vec3 onTheLeft = p[v].x > 0.0 ? p[v] : mirrored(p[v]);
        if (length(onTheLeft - opening) > 0.75 || nostrilDepth(p[v]) > 0.0)
            continue;
        const double lean = radiansToDegrees(std::acos(std::clamp(dot(normals[v], surfaceNormal(p[v])), -1.0, 1.0)));
        allLean += lean;
        ++count;
        if (lean > mostLean) {
            mostLean = lean;
            leanAt = p[v];
        }
    }
    EXPECT_LT(mostLean, 35.0) << "degrees at " << leanAt.x << ", " << leanAt.y << ", " << leanAt.z;
    // Rings placed by how deep they lay in the nostril left the rim's edge inside a band of the lining, where
    // the normals round it leant 11 degrees on average.
    EXPECT_LT(allLean / count, 9.0) << "degrees on average over " << count << " vertices";
}

// The normals a viewer takes from the triangles under the nose's tip, over the wings and at their feet follow the
// skin's: at the columella's foot, the midline vertex where the lip turns under the nose, they lean less than 16
// degrees from it, and on the left of the nose outside the nostril at most 10 vertices lean over 20. Long cells
// left where the lookout's rays found them leant the foot's by 24 degrees, which showed from the front as a dark
// point under the tip, and 14 over 20, which smeared the wing in three-quarter view.
TEST(HeadMesh, TheNosesUndersideShadesAsTheSkinFaces)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const std::vector<Vec3>& p = skin.positions;
    const std::vector<Vec3> normals = vertexNormals(p, skin.triangles);
    double footLean = 0.0;
    int steep = 0;
    for (size_t v = 0; v < p.size(); ++v) {
        const Vec3& at = p[v];
        if (at.x < 0.0 || at.x > 2.4 || at.y > -3.0 || at.y < -5.2 || at.z < 8.0 || nostrilDepth(at) > 0.0)
            continue;
        const double lean = radiansToDegrees(std::acos(std::clamp(dot(normals[v], surfaceNormal(at)), -1.0, 1.0)));
        steep += lean > 20.0;
        if (at.x < 0.01 && at.y < -4.4 && at.z > 8.6)
            footLean = std::max(footLean, lean);
    }
    EXPECT_LT(footLean, 16.0) << "degrees at the columella's foot";
    EXPECT_LE(steep, 10) << "vertices leaning over 20 degrees";
}

// Seen from the front, each wing of the mean head flares out over its base and draws in towards its top,
// instead of standing on the face as a ball: along its outer part its skin 3.5 cm under the eye line lies well
// behind its skin 4 mm lower. The round wing's top lay 2.8, 3.7 and 4.0 mm behind at 1.7, 1.8 and 1.9 cm from
// the midline.
TEST(HeadMesh, TheWingsFlareOverTheirBaseAndDrawInAtTheirTop)
{
    struct Across {
        double x;            // distance from the midline (cm)
        double leastSetBack; // of the wing's top behind its base (cm)
    };
    const Across rows[] = {{1.7, 0.42}, {1.8, 0.55}, {1.9, 0.6}};
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto depthAt = [&skin](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit).z : 0.0;
    };
    for (const double side : {-1.0, 1.0})
        for (const Across& row : rows)
            EXPECT_GT(depthAt(side * row.x, -3.9) - depthAt(side * row.x, -3.5), row.leastSetBack)
                << (side > 0 ? "left" : "right") << " wing at " << row.x;
}
