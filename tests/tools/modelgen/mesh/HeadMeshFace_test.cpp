// The skin's surface over the forehead, brow, cheeks, jaw and chin: convex where it should be, without
// creases or folds, and narrowing from the cheekbones to the chin.
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

using namespace modelgen;

namespace {

// The skin's triangles that reach a height and lie wholly in front of `frontOf` (z): a ray across the head at
// that height meets no other in front of it.
MeshPart trianglesAtHeight(const MeshPart& skin, double y, double frontOf)
{
    MeshPart band = skin;
    band.triangles.clear();
    for (const Triangle& t : skin.triangles) {
        const Vec3 &a = skin.positions[t[0]], &b = skin.positions[t[1]], &c = skin.positions[t[2]];
        if (std::min({a.y, b.y, c.y}) <= y && std::max({a.y, b.y, c.y}) >= y && std::min({a.z, b.z, c.z}) > frontOf)
            band.triangles.push_back(t);
    }
    return band;
}

// Where the outline of the subject's left side lies in a view turned by `yaw` degrees towards the subject's
// right (0 is the front view): cm across the image from the head's vertical axis, at height y. `band` holds
// the triangles at that height.
double leftOutline(const MeshPart& band, double y, double yaw)
{
    const double a = degreesToRadians(yaw);
    const Vec3 across{std::cos(a), 0.0, std::sin(a)}, ray{std::sin(a), 0.0, -std::cos(a)};
    const auto meets = [&](double u) {
        return castRay(band, across * u + Vec3{0.0, y, 0.0} - ray * 30.0, ray).has_value();
    };
    // Step in from beyond the head to the first ray that meets it, then bisect that step.
    double in = 12.0, out = 12.0;
    while (in > 0.0 && !meets(in)) {
        out = in;
        in -= 0.1;
    }
    for (int i = 0; i < 20; ++i)
        (meets(0.5 * (in + out)) ? in : out) = 0.5 * (in + out);
    return in;
}

} // namespace

// Between the nostril wings and the corners of the mouth the cheek runs into the lips without a fold:
// seen from the front, no horizontal section of the skin there sinks more than 1 mm under a chord
// of itself. Skin that parts lips and cheeks in a groove reads as a muzzle in a side light.
TEST(HeadMesh, CheeksRunIntoTheMouthWithoutAFold)
{
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (double y = anatomy::alarHeight - 0.8; y >= anatomy::stomionHeight - 0.1; y -= 0.4)
            EXPECT_LT(deepestDip(sectionAcrossTheFront(skin, y, 1.2, 5.5)), 0.1) << name << " at height " << y;
    }
}

// The forehead is convex from the brow to the hairline: seen from the side, no vertical section of it near the
// midline sinks more than 0.12 mm under a chord of itself. A brow standing ahead of a cranium that lies back above
// it sinks the midline 1.5 to 3.0 mm in a broad groove across the mid-forehead, which a light from above shades as
// a line on a young face; a man's forehead easing out of its lean below the hairline sinks his 0.12 to 0.13 mm.
TEST(HeadMesh, ForeheadIsConvexFromTheBrowToTheHairline)
{
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const double x : {0.0, 1.5, 3.0}) {
            Section section;
            for (double y = anatomy::browHeight; y <= 9.0; y += 0.1)
                if (const std::optional<MeshHit> hit = castFromFront(skin, x, y))
                    section.emplace_back(y, pointOf(skin, *hit).z);
            EXPECT_LT(deepestDip(section), 0.012) << name << " at " << x << " cm beside the midline";
        }
    }
}

// The chin grows out of the jaw and the cheeks run down into it without a crease: seen from the front, no
// horizontal section across the chin, from below the lower lip to its most forward point, sinks more than
// 1 mm under a chord of itself; seen from the side, no vertical section of the lower face between the ear
// and the jaw's lower edge more than 0.7 mm. A chin joined on as a ball sank 1.4 to 16 mm round its edge,
// and the fillet where the jaw met the cranium 0.9 to 1.6 mm along a line from below the ear to the chin.
TEST(HeadMesh, ChinAndLowerCheeksRunWithoutACrease)
{
    struct Sections {
        const char* seen;
        Vec3 direction;   // of the rays
        double fixedFrom; // the coordinate that is fixed for one section: y from the front, z from the side
        double fixedTo;
        double fixedStep;
        double alongFrom; // the coordinate along the section: x from the front, y from the side
        double alongTo;
        double limit;
    };
    const Sections cases[] = {
        {"from the front",
         {0.0, 0.0, -1.0},
         anatomy::pogonionHeight + 0.7,
         anatomy::pogonionHeight - 0.1,
         -0.2,
         -4.0,
         4.0,
         0.1},
        {"from the side", {-1.0, 0.0, 0.0}, 0.0, 3.0, 1.0, -3.5, anatomy::gonionHeight, 0.07},
    };
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        for (const Sections& c : cases)
            for (double fixed = c.fixedFrom; (fixed - c.fixedTo) * c.fixedStep <= 1e-9; fixed += c.fixedStep) {
                const bool front = c.direction.z != 0.0;
                const double step = c.alongTo > c.alongFrom ? 0.1 : -0.1;
                Section section;
                for (double along = c.alongFrom; (along - c.alongTo) * step <= 1e-9; along += step) {
                    const Vec3 origin = front ? Vec3{along, fixed, 30.0} : Vec3{30.0, along, fixed};
                    if (const std::optional<MeshHit> hit = castRay(skin, origin, c.direction)) {
                        const Vec3 p = pointOf(skin, *hit);
                        section.emplace_back(along, front ? p.z : p.x);
                    }
                }
                EXPECT_LT(deepestDip(section), c.limit) << name << " seen " << c.seen << " at " << fixed;
            }
    }
}

// The jaw's lower border and its angle stand over the neck in profile: seen from the side just in front of the
// ear, the skin turns in under the border at the angle's height (y = -9) by at least a limit within the 3 cm
// below it, where the neck joins further in. A neck that filled in under the jaw let the skin turn in only
// 3.0 to 3.8 mm at z = -0.5 and 4.7 to 5.6 mm at z = 0, and the jaw's angle did not show in profile.
TEST(HeadMesh, JawsBorderAndAngleStandOverTheNeckInProfile)
{
    struct Depth {
        double z;     // of the vertical section seen from the side
        double least; // cm the skin turns in under the border
    };
    const Depth depths[] = {{-0.5, 0.55}, {0.0, 0.8}};
    constexpr double kBorder = -9.0;
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto sideAt = [&](double y, double z) {
        const std::optional<MeshHit> hit = castRay(skin, {30.0, y, z}, {-1.0, 0.0, 0.0});
        return hit ? pointOf(skin, *hit).x : 0.0;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const Depth& d : depths) {
            double inmost = sideAt(kBorder, d.z);
            for (double y = kBorder - 0.1; y >= kBorder - 3.0; y -= 0.1)
                inmost = std::min(inmost, sideAt(y, d.z));
            EXPECT_GT(sideAt(kBorder, d.z) - inmost, d.least) << name << " at z = " << d.z;
        }
    }
}

// An adult face narrows and falls back from the cheekbones: below the nose wing its outline stays within a
// limit of the straight line from its outline at the cheekbone (the ears left out) to its outline lower down,
// at the angle of the jaw from the front and at the chin in views turned by 25 to 45 degrees. The jaw was
// widest just under the cheekbones, 5.8 to 6.3 mm beyond the line from the front, and the full lower cheek
// bulged 3.5 to 7.7 mm beyond it beside the mouth when turned and read as a muzzle.
TEST(HeadMesh, LowerFaceNarrowsAndFallsBackFromTheCheekbones)
{
    struct View {
        double yaw;    // degrees
        double bottom; // height of the line's lower end
        double limit;  // cm beyond the line
    };
    const View views[] = {{0.0, anatomy::gonionHeight, 0.55},    {25.0, anatomy::pogonionHeight, 0.25},
                          {30.0, anatomy::pogonionHeight, 0.25}, {35.0, anatomy::pogonionHeight, 0.25},
                          {40.0, anatomy::pogonionHeight, 0.25}, {45.0, anatomy::pogonionHeight, 0.25}};
    const double cheekbone = 0.5 * (anatomy::cheekboneHeights[0] + anatomy::cheekboneHeights[1]);
    constexpr double kFrontOfTheEars = 1.5;
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const MeshPart cheekboneBand = trianglesAtHeight(skin, cheekbone, kFrontOfTheEars);
        std::map<double, MeshPart> bands; // by height, shared by the views
        const auto outlineAt = [&](double y, double yaw) {
            auto band = bands.find(y);
            if (band == bands.end())
                band = bands.emplace(y, trianglesAtHeight(skin, y, -1e9)).first;
            return leftOutline(band->second, y, yaw);
        };
        for (const View& v : views) {
            const double top = leftOutline(cheekboneBand, cheekbone, v.yaw), bottom = outlineAt(v.bottom, v.yaw);
            for (double y = anatomy::alarHeight - 0.5; y >= v.bottom + 0.4; y -= 0.25) {
                const double line = top + (bottom - top) * (y - cheekbone) / (v.bottom - cheekbone);
                const double beyond = outlineAt(y, v.yaw) - line;
                EXPECT_LT(beyond, v.limit) << name << " turned by " << v.yaw << " degrees, at height " << y;
            }
        }
    }
}

// The mouth sits in the lower face instead of standing ahead of it as a muzzle in three-quarter view. Beside
// the mouth, from the upper lip's red down to the lower lip's, the skin runs back into the cheek without a
// groove: a horizontal section seen from the front, from outside the corner's hollow out to the cheek, sinks
// at most 0.3 mm under a chord of itself. In views turned by 30 and 35 degrees the chin's outline lies at most
// a limit behind the lower lip's. In profile the groove between the lower lip and the chin sinks at most
// 7.4 mm under the line between them. A mouth whose skin levelled off beside its corners, over a chin that
// narrowed to a point under a deep groove, had a groove of 0.60 to 0.91 mm beside it (now at most 0.17), a
// chin 0.67 to 0.82 cm behind the lower lip when turned (now 0.44 to 0.61), and a groove under the lip 8.2 to
// 8.4 mm deep (now 6.6 to 6.8).
TEST(HeadMesh, MouthSitsInTheLowerFaceWithoutAMuzzle)
{
    struct View {
        double yaw;   // degrees
        double limit; // cm the chin's outline lies behind the lower lip's
    };
    const View views[] = {{30.0, 0.66}, {35.0, 0.6}};
    constexpr double kStomion = anatomy::stomionHeight, kChin = anatomy::pogonionHeight;
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto frontAt = [&](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit) : Vec3{x, y, -100.0};
    };
    // The most forward point of the midline between two heights.
    const auto foremost = [&](double high, double low) {
        Vec3 best = frontAt(0.0, high);
        for (double y = high; y >= low; y -= 0.02)
            if (frontAt(0.0, y).z > best.z)
                best = frontAt(0.0, y);
        return best;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        SCOPED_TRACE(name);
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (double y = kStomion + 0.8; y >= kStomion - 0.8; y -= 0.2)
            EXPECT_LT(deepestDip(sectionAcrossTheFront(skin, y, anatomy::mouthHalfWidth + 0.8, 5.5)), 0.03)
                << "groove beside the mouth at height " << y;
        // The outline's foremost point at the lower lip and at the chin.
        std::map<double, MeshPart> bands; // by height, shared by the views
        const auto outermost = [&](double high, double low, double yaw) {
            double most = -100.0;
            for (double y = high; y >= low; y -= 0.1) {
                auto band = bands.find(y);
                if (band == bands.end())
                    band = bands.emplace(y, trianglesAtHeight(skin, y, -1e9)).first;
                most = std::max(most, leftOutline(band->second, y, yaw));
            }
            return most;
        };
        for (const View& v : views) {
            const double lip = outermost(kStomion - 0.2, kStomion - 1.2, v.yaw);
            const double chin = outermost(kChin + 0.5, kChin - 0.7, v.yaw);
            EXPECT_LT(lip - chin, v.limit) << "chin behind the lower lip, turned by " << v.yaw << " degrees";
        }
        const Vec3 lip = foremost(kStomion - 0.3, kChin + 1.0), chin = foremost(kChin + 1.0, kChin - 1.5);
        double groove = 0.0;
        for (double y = lip.y; y >= chin.y; y -= 0.02) {
            const double line = lip.z + (chin.z - lip.z) * (y - lip.y) / (chin.y - lip.y);
            groove = std::max(groove, line - frontAt(0.0, y).z);
        }
        EXPECT_LT(groove, 0.74) << "groove between the lower lip and the chin";
    }
}

// Under the program's flat light the face shows depth only where its shape turns: the brow stands ahead of
// the eye over a hollow above the lid (a woman's less far), the face turns back from the midline towards the
// temples and from under the pupil towards the side of the cheek, the lower lid runs into the cheek without
// the edge of a bag, and the sides of the nose run down into the cheeks without a crease. Before, a bar of a
// brow stood 6.8 mm ahead of the mean head's eye, the temples lay 1.8 cm behind the midline at brow height,
// the cheek under the eye was a plate that fell 5 mm over 1.5 cm, a groove 3 mm deep ran under the lower
// lid, and a tube of a nose met a flat base beside it at a bend of up to 63 degrees within 3 mm.
TEST(HeadMesh, BrowOverhangsTheEyesTheFaceTurnsBackAndTheNoseRunsIntoTheCheeks)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin, eye = model.mesh.eyeLeft;
    const size_t eyeStart = skin.positions.size() + model.mesh.eyeRight.positions.size();
    const std::map<std::string, double> leastBrowLead{{"mean head", 0.8}, {"mean man", 0.8}, {"mean woman", 0.5}};
    // With no shelf over the lid the deepest skin under a woman's brow is the band of lid under the fold.
    const std::map<std::string, double> leastHollow{{"mean head", 0.8}, {"mean man", 0.8}, {"mean woman", 0.7}};
    const auto depthOf = [](const MeshPart& part, double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(part, x, y);
        return hit ? pointOf(part, *hit).z : -1e9;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        SCOPED_TRACE(name);
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        eye.positions.assign(positions.begin() + eyeStart, positions.end());
        const Vec3& pupil = anatomy::leftEyeCentre;
        double brow = -1e9, hollow = 1e9;
        for (double y = 1.5; y <= 3.0; y += 0.05)
            brow = std::max(brow, depthOf(skin, pupil.x, y));
        for (double y = 0.8; y <= 2.0; y += 0.05)
            hollow = std::min(hollow, depthOf(skin, pupil.x, y));
        EXPECT_GT(brow - depthOf(eye, pupil.x, pupil.y), leastBrowLead.at(name)) << "brow ahead of the eye";
        EXPECT_GT(brow - hollow, leastHollow.at(name)) << "hollow under the brow";
        const double browHeight = anatomy::browHeight - 0.3;
        EXPECT_GT(depthOf(skin, 0.0, browHeight) - depthOf(skin, 5.5, browHeight), 2.5) << "temples behind the brow";
        EXPECT_GT(depthOf(skin, 3.0, -2.0) - depthOf(skin, 4.5, -2.0), 0.58) << "cheek turning back under the eye";
        Section underEye; // from just under the lower lid's margin down the cheek
        for (double y = -0.6; y >= -2.0; y -= 0.05)
            underEye.emplace_back(-y, depthOf(skin, pupil.x, y));
        EXPECT_LT(deepestDip(underEye), 0.2) << "lower lid running into the cheek";
        // The sharpest concave bend of a horizontal section from the nose's ridge out to the cheek, in
        // degrees between neighbouring 3 mm chords.
        for (double y = -1.4; y >= -2.6; y -= 0.4) {
            double sharpest = 0.0;
            for (double x = 0.3; x <= 1.6; x += 0.05) {
                const double in = std::atan2(depthOf(skin, x, y) - depthOf(skin, x - 0.3, y), 0.3);
                const double out = std::atan2(depthOf(skin, x + 0.3, y) - depthOf(skin, x, y), 0.3);
                sharpest = std::max(sharpest, radiansToDegrees(out - in));
            }
            EXPECT_LT(sharpest, 40.0) << "side of the nose at height " << y;
        }
    }
}
