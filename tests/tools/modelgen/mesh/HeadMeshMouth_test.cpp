// The skin of the mouth: the lips' shape and red, the philtrum, the corners and the arch the mouth follows.
#include "tools/modelgen/support/LipProfile.h"
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/paint/FacePaint.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace modelgen;

namespace {

// The mean skin's vertex nearest the left peak of the upper lip's bow: where the paint's red ends above the line
// where the lips meet, 5 mm from the midline.
size_t bowPeakVertex(const MeshPart& meanSkin)
{
    const auto front = [&meanSkin](double y) {
        const std::optional<MeshHit> hit = castFromFront(meanSkin, 0.5, y);
        return hit ? pointOf(meanSkin, *hit) : Vec3{0.5, y, -100.0};
    };
    Vec3 peak = front(anatomy::stomionHeight);
    while (paint::lips(front(peak.y + 0.01)) >= 0.5)
        peak = front(peak.y + 0.01);
    const auto nearer = [&](const Vec3& a, const Vec3& b) { return length(a - peak) < length(b - peak); };
    return std::min_element(meanSkin.positions.begin(), meanSkin.positions.end(), nearer) - meanSkin.positions.begin();
}

} // namespace

// Each corner of the mouth sinks into a small hollow where the lips turn in: seen from the front, some
// horizontal section through the corner, from 1 cm inside it to 1.4 cm beside it, dips at least 0.75 mm
// under a chord of itself (the fold test above keeps it shallow). Corners that ran on into the cheek with
// a dip of 0.6 mm read as a mask's.
TEST(HeadMesh, MouthCornersSinkIntoASmallHollow)
{
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        double deepest = 0.0;
        for (double y = anatomy::stomionHeight + 0.3; y >= anatomy::stomionHeight - 0.4; y -= 0.05) {
            const Section section =
                sectionAcrossTheFront(skin, y, anatomy::mouthHalfWidth - 1.0, anatomy::mouthHalfWidth + 1.4);
            deepest = std::max(deepest, deepestDip(section));
        }
        EXPECT_GT(deepest, 0.075) << name;
    }
}

// The red of the lips reaches their corners: along the upper and the lower lip, just off the line where
// they meet, it is painted to at least 85% of the mouth's half width. Lips whose outer parts sink under the
// cheek's skin stay red only in the middle, and the line between them runs on grey to the corners.
TEST(HeadMesh, LipsAreRedToTheirCorners)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    for (const double above : {0.25, -0.3}) {
        double x = 0.0;
        for (;; x += 0.02) {
            const std::optional<MeshHit> hit = castFromFront(skin, x, anatomy::stomionHeight + above);
            if (!hit || paint::lips(pointOf(skin, *hit)) < 0.5)
                break;
        }
        EXPECT_GT(x, 0.85 * anatomy::mouthHalfWidth) << "at " << above << " cm from the line where the lips meet";
    }
}

// The lips a person expects: the red of the upper lip rises into the two peaks of the bow beside a dip in
// the middle and falls towards the corners; the lower red is at least as tall as the upper but at most
// 1.05 cm, sits behind it and rounds back from its fullest point, falling 0.8 mm behind it 2.5 mm above
// and below; two ridges run down the skin of the upper lip with a groove between them. The red is measured
// on the mean head (its texture is painted there), the philtrum on the mean man and woman too. A puffy
// lower lip had a red 1.13 cm tall and a front that fell 0.6 mm.
TEST(HeadMesh, LipsHaveABowAFullerLowerLipAndAPhiltrum)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto front = [&skin](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit) : Vec3{x, y, -100.0};
    };
    // Where the red ends above (step > 0) or below (step < 0) the line where the lips meet.
    const auto redEnd = [&front](double x, double step) {
        double end = anatomy::stomionHeight;
        for (double y = end; paint::lips(front(x, y)) >= 0.5; y += step)
            end = y;
        return end;
    };
    const double middle = redEnd(0.0, 0.01), peak = redEnd(0.5, 0.01), side = redEnd(1.6, 0.01);
    EXPECT_GT(peak - middle, 0.08) << "the bow's peaks stand above its middle";
    EXPECT_GT(peak - side, 0.3) << "the border falls towards the corners";
    const double lowerRed = anatomy::stomionHeight - redEnd(0.0, -0.01);
    EXPECT_GE(lowerRed, middle - anatomy::stomionHeight) << "the lower red is at least as tall as the upper";
    EXPECT_LT(lowerRed, 1.05) << "the lower red is not puffy";
    Vec3 upperFront{0.0, 0.0, -100.0}, lowerFront{0.0, 0.0, -100.0};
    for (double y = middle; y > anatomy::stomionHeight - lowerRed; y -= 0.05) {
        Vec3& foremost = y > anatomy::stomionHeight ? upperFront : lowerFront;
        if (front(0.0, y).z > foremost.z)
            foremost = front(0.0, y);
    }
    EXPECT_GT(upperFront.z - lowerFront.z, 0.1) << "the upper lip stands ahead of the lower";
    // The lower lip's fullest point under the crease where the lips meet.
    Vec3 fullest{0.0, 0.0, -100.0};
    for (double y = anatomy::stomionHeight - 0.2; y > anatomy::stomionHeight - lowerRed; y -= 0.01)
        if (front(0.0, y).z > fullest.z)
            fullest = front(0.0, y);
    const double rounding = fullest.z - 0.5 * (front(0.0, fullest.y + 0.25).z + front(0.0, fullest.y - 0.25).z);
    EXPECT_GT(rounding, 0.08) << "the lower lip's front rounds back from its fullest point";
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (double y : {-5.1, -5.3}) {
            double ridge = -100.0;
            for (double x = 0.2; x <= 0.6; x += 0.05)
                ridge = std::max(ridge, front(x, y).z);
            EXPECT_GT(ridge - front(0.0, y).z, 0.03) << name << ": the philtrum's groove at height " << y;
        }
    }
}

// The philtrum's ridges are soft and the groove between them shallow: seen from the front, no horizontal section
// of the upper lip's skin, from under the nose down to 3 mm above the bow's peaks and 1.2 cm either side of the
// midline, turns by more than 30 degrees within 4 mm. The peaks are found on the mean head's paint and followed
// on the mean man and woman by the skin's vertex there. Ridges that turned it by up to 49 degrees on the mean
// head and 51 on the mean woman showed in three-quarter view as two dark lines, like cuts.
TEST(HeadMesh, ThePhiltrumsRidgesAreSoft)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const size_t peakVertex = bowPeakVertex(skin);
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (double y = anatomy::upperLipTop + 0.5; y >= skin.positions[peakVertex].y + 0.3; y -= 0.05)
            EXPECT_LT(sharpestTurn(sectionAcrossTheFront(skin, y, -1.2, 1.2), 0.4), 30.0) << name << " at height " << y;
    }
}

// The two reds do not read as one pink shape: on the mean head's midline the upper red is deeper than the
// lower (by at least 15 in the sum of the three channels) and ends in the skin above it within 1.2 mm, from
// 90% red to 10%. Reds of one colour with an upper border 1.45 mm wide blurred into one puffy shape.
TEST(HeadMesh, TheUpperRedIsDeeperThanTheLowerAndEndsCrisply)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto midline = [&skin](double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, 0.0, y);
        return hit ? pointOf(skin, *hit) : Vec3{0.0, y, -100.0};
    };
    const auto brightness = [&midline](double y) {
        const Rgb c = paint::skinColour(midline(y));
        return c[0] + c[1] + c[2];
    };
    EXPECT_GT(brightness(anatomy::stomionHeight - 0.5) - brightness(anatomy::stomionHeight + 0.4), 15.0);
    // The highest heights still 90% and 10% red; a lip with no red leaves them unset and fails.
    double fullRed = std::nan(""), noRed = std::nan("");
    for (double y = anatomy::stomionHeight + 0.4; y < anatomy::upperLipTop; y += 0.005) {
        const double red = paint::lips(midline(y));
        fullRed = red >= 0.9 ? y : fullRed;
        noRed = red >= 0.1 ? y : noRed;
    }
    EXPECT_LT(noRed - fullRed, 0.12) << "the upper red's border";
}

// An adult profile: the lips lie at or a little behind the line from the nose tip to the chin, and the
// lower lip stands at most 7.5 mm ahead of the chin. Lips well ahead of a receding chin (0.89 to 0.98 cm)
// read as a muzzle in three-quarter and side views.
TEST(HeadMesh, LipsLieNearTheLineFromTheNoseTipToTheChin)
{
    struct Limits {
        const char* lip;
        double LipProfile::*ahead;
        double least, most; // cm ahead
    };
    // Adults' upper and lower lips lie about 4 and 2 mm behind the line; the mean heads' lie 5.3 to 6.0 and 3.8 to
    // 4.3 mm behind it (8.7 for the mean man's upper lip when the nose's tip stood 6 mm further forwards).
    const Limits limits[] = {{"upper lip", &LipProfile::upper, -1.0, 0.0},
                             {"lower lip", &LipProfile::lower, -0.9, 0.2},
                             {"lower lip over the chin", &LipProfile::lowerOverChin, 0.0, 0.65}};
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const LipProfile profile = lipProfile(skin);
        for (const Limits& l : limits) {
            EXPECT_GE(profile.*l.ahead, l.least) << name << ": " << l.lip;
            EXPECT_LE(profile.*l.ahead, l.most) << name << ": " << l.lip;
        }
    }
}

// The lips and the skin beside them curve back round the dental arch instead of standing on the face as a
// block: seen from the front, at the height of the upper lip's red, where the lips meet and of the lower lip's
// red, the skin lies at least a limit behind the midline's front at a fraction of the mouth's half width.
// A mouth that stood forward as a block lay 0.56 to 0.86, 0.99 to 1.47 and 1.92 to 2.54 cm behind it; now
// 0.69 to 1.00, 1.26 to 1.78 and 2.47 to 3.17.
TEST(HeadMesh, MouthCurvesBackRoundTheArch)
{
    struct Setback {
        double across; // of the mouth's half width
        double least;  // cm behind the midline's front
    };
    const Setback setbacks[] = {{0.75, 0.65}, {1.0, 1.22}, {1.35, 2.4}};
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto frontAt = [&](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit).z : 100.0;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double above : {0.25, 0.0, -0.3}) {
            const double y = anatomy::stomionHeight + above;
            for (const Setback& s : setbacks)
                EXPECT_GT(frontAt(0.0, y) - frontAt(s.across * anatomy::mouthHalfWidth, y), s.least)
                    << name << " at " << s.across << " of the half width, " << above << " cm above the lips' line";
        }
    }
}
