// The skin of the neck and throat: its width and girth, its muscles and cartilage, and the rim where it rounds
// off into its cut.
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinGirth.h"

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
#include <vector>

using namespace modelgen;

namespace {

// The flat cut under the neck, fitted to the skin where rays from straight below meet it within 2 cm of the
// neck's middle (half way between the midline's front and back 4.5 cm under the chin's join): `origin` lies
// on it under that middle, `up` is its unit normal into the neck.
struct CutPlane {
    Vec3 origin;
    Vec3 up;
};

CutPlane fitCutPlane(const MeshPart& skin)
{
    const auto midline = [&](double towards) {
        return pointOf(skin, *castRay(skin, {0.0, -13.0, -30.0 * towards}, {0.0, 0.0, towards})).z;
    };
    const double middle = 0.5 * (midline(-1.0) + midline(1.0));
    // The least-squares line of the heights over z; the mean heads are mirror images across x = 0, so the
    // plane does not lean sideways.
    double n = 0.0, sumZ = 0.0, sumY = 0.0, sumZZ = 0.0, sumZY = 0.0;
    for (double x = -2.0; x <= 2.01; x += 0.5)
        for (double z = middle - 2.0; z <= middle + 2.01; z += 0.5) {
            const Vec3 p = pointOf(skin, *castRay(skin, {x, -40.0, z}, {0.0, 1.0, 0.0}));
            n += 1.0;
            sumZ += p.z;
            sumY += p.y;
            sumZZ += p.z * p.z;
            sumZY += p.z * p.y;
        }
    const double slope = (n * sumZY - sumZ * sumY) / (n * sumZZ - sumZ * sumZ);
    const double height = (sumY - slope * sumZ) / n;
    return {{0.0, height + slope * middle, middle}, normalized(Vec3{0.0, 1.0, -slope})};
}

// The unit direction in the cut's plane `degrees` round from the front.
Vec3 acrossCut(const CutPlane& cut, double degrees)
{
    const double a = degreesToRadians(degrees);
    const Vec3 level{std::sin(a), 0.0, std::cos(a)};
    return normalized(level - cut.up * dot(level, cut.up));
}

// How far from the cut's origin the skin's outline `above` cm over the cut lies in direction `across`.
double outlineRadius(const MeshPart& skin, const CutPlane& cut, const Vec3& across, double above)
{
    const Vec3 at = cut.origin + cut.up * above;
    const std::optional<MeshHit> hit = castRay(skin, at + across * 30.0, across * -1.0);
    return hit ? dot(pointOf(skin, *hit) - at, across) : 0.0;
}

// How far the skin seen from the front at (x, y) stands forwards.
double frontAt(const MeshPart& skin, double x, double y)
{
    const std::optional<MeshHit> hit = castFromFront(skin, x, y);
    return hit ? pointOf(skin, *hit).z : -100.0;
}

// How far the midline's profile at height y stands out of the chord through the profile 7 mm above and below it.
double profileOutOfChord(const MeshPart& skin, double y)
{
    constexpr double kChord = 0.7;
    return frontAt(skin, 0.0, y) - 0.5 * (frontAt(skin, 0.0, y + kChord) + frontAt(skin, 0.0, y - kChord));
}

} // namespace

// The neck as a person's: seen from the front it is narrower than the head at the jaw's angles; its back, which
// starts under the skull, ends higher than its front; and in its horizontal sections the muscle from behind each
// ear stands out as a ridge over the front of the neck's side, 35 to 66 degrees round from the front, that comes
// forwards down the neck towards the breastbone. A section's ridge is where the skin stands furthest out over the
// mean of the skin 20 degrees either side of it, round the section's middle. The old neck, a round column cut
// level, was 0.95 of the jaw's width, ended level, and there stood out at most 0.2 mm: it sank up to 3 mm into
// the step where it widened behind a line.
TEST(HeadMesh, NeckIsNarrowerThanTheHeadEndsHigherBehindAndShowsItsMuscles)
{
    struct Ridge {
        double bulge = -1.0; // cm
        double degrees = 0.0;
    };
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto hit = [&](const Vec3& origin, const Vec3& dir) -> std::optional<Vec3> {
        const std::optional<MeshHit> h = castRay(skin, origin, dir);
        return h ? std::optional<Vec3>(pointOf(skin, *h)) : std::nullopt;
    };
    const auto halfWidth = [&](double y) {
        double widest = 0.0;
        for (double z = -8.0; z <= 4.0; z += 0.1)
            if (const std::optional<Vec3> p = hit({30.0, y, z}, {-1.0, 0.0, 0.0}))
                widest = std::max(widest, p->x);
        return widest;
    };
    // The midline's front (towards = -1) or back (towards = 1) at height y.
    const auto midline = [&](double y, double towards) { return hit({0.0, y, -30.0 * towards}, {0.0, 0.0, towards}); };
    // Where the front or the back turns under into the cut: the skin 1 cm in from where it stands at `from`.
    const auto turnsUnder = [&](double from, double towards) {
        const double face = midline(from, towards)->z;
        double y = from;
        for (std::optional<Vec3> p; (p = midline(y - 0.05, towards)) && std::abs(p->z - face) < 1.0;)
            y -= 0.05;
        return y;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        double narrowest = 100.0;
        for (double y = -11.5; y >= -14.0; y -= 0.25)
            narrowest = std::min(narrowest, halfWidth(y));
        EXPECT_LT(narrowest, 0.92 * halfWidth(anatomy::gonionHeight)) << name;
        EXPECT_GT(turnsUnder(-11.0, 1.0) - turnsUnder(-13.0, -1.0), 1.2) << name;
        std::vector<Ridge> ridges;
        for (double y : {-12.5, -13.0, -13.5}) {
            const Vec3 middle{0.0, y, 0.5 * (midline(y, -1.0)->z + midline(y, 1.0)->z)};
            const auto radius = [&](double degrees) {
                const double a = degreesToRadians(degrees);
                const Vec3 in{-std::sin(a), 0.0, -std::cos(a)};
                return length(*hit(middle - in * 30.0, in) - middle);
            };
            Ridge ridge;
            for (double degrees = 35.0; degrees <= 66.0; degrees += 1.0)
                if (const double bulge = radius(degrees) - 0.5 * (radius(degrees - 20.0) + radius(degrees + 20.0));
                    bulge > ridge.bulge)
                    ridge = {bulge, degrees};
            EXPECT_GT(ridge.bulge, 0.05) << name << " at y = " << y;
            ridges.push_back(ridge);
        }
        EXPECT_GT(ridges.front().degrees - ridges.back().degrees, 4.0) << name;
    }
}

// The neck's front rounds off into its cut as a bust's does: in the midline section, swept by rays from 2.5 cm
// behind the front of the throat 1.5 cm above the cut's edge, the skin's 3 mm chords either side of any point
// from the front round to under the neck meet at no less than 130 degrees. A side joined to the cut in radii of
// the neck turns the front under at a lip of 108 to 113 degrees.
TEST(HeadMesh, TheNecksFrontRoundsOffIntoItsCut)
{
    constexpr double kChord = 0.3;
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const double aboveCut = anatomy::neckCutHeight + 1.5;
        const Vec3 centre{0.0, aboveCut, pointOf(skin, *castFromFront(skin, 0.0, aboveCut)).z - 2.5};
        std::vector<Vec3> section;
        for (double degrees = 0.0; degrees >= -120.0; degrees -= 0.25) {
            const double a = degreesToRadians(degrees);
            const Vec3 out{0.0, std::sin(a), std::cos(a)};
            if (const std::optional<MeshHit> hit = castRay(skin, centre + out * 30.0, out * -1.0))
                section.push_back(pointOf(skin, *hit));
        }
        // The point kChord of skin away from section[i] towards the end `step` leads to.
        const auto chordEnd = [&](int i, int step) {
            int k = i;
            while (k + step >= 0 && k + step < static_cast<int>(section.size()) &&
                   length(section[k] - section[i]) < kChord)
                k += step;
            return section[k];
        };
        double sharpest = 180.0;
        for (int i = 0; i < static_cast<int>(section.size()); ++i) {
            const Vec3 up = chordEnd(i, -1) - section[i], down = chordEnd(i, 1) - section[i];
            if (length(up) >= kChord && length(down) >= kChord)
                sharpest = std::min(sharpest, radiansToDegrees(std::acos(
                                                  std::clamp(dot(up, down) / (length(up) * length(down)), -1.0, 1.0))));
        }
        EXPECT_GT(sharpest, 130.0) << name;
    }
}

// The rim where the neck's side rounds off into its cut runs evenly round it: in the plane of the cut, fitted to
// the skin under the neck, the skin's outlines 1, 2, 4 and 8 mm above the cut, measured from the neck's middle
// every 3 degrees round it, have no bumps: the second difference of their radius from one direction to the next
// stays under 1.2 mm. Rows over the rounding laid where the skin faces a set way make the outlines 1 to 4 mm
// above the cut rise and fall by up to 1.9 mm.
TEST(HeadMesh, TheNecksRimRunsEvenlyRoundIt)
{
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const CutPlane cut = fitCutPlane(skin);
        for (const double above : {0.1, 0.2, 0.4, 0.8}) {
            std::vector<double> radii;
            for (int degrees = 0; degrees < 360; degrees += 3)
                radii.push_back(outlineRadius(skin, cut, acrossCut(cut, degrees), above));
            double roughest = 0.0;
            int roughestAt = 0;
            for (size_t i = 0; i < radii.size(); ++i) {
                const double before = radii[(i + radii.size() - 1) % radii.size()];
                const double after = radii[(i + 1) % radii.size()];
                if (const double bump = std::abs(before - 2.0 * radii[i] + after); bump > roughest) {
                    roughest = bump;
                    roughestAt = 3 * static_cast<int>(i);
                }
            }
            EXPECT_LT(roughest, 0.12) << name << ", " << above << " cm above the cut, " << roughestAt
                                      << " degrees round";
        }
    }
}

// The skin just inside the neck's rim shades without streaks from below: going round the neck a degree at a time,
// 2 to 3 cm in from the outline 1 cm above the cut, where the skin has come down flat onto the cut, the triangle
// that a ray square to the cut meets leans off it by no more than 4 degrees more or less than the one a degree
// before it. With the first row on the cut lying on the rounding, the long triangles from it to the next row,
// which keeps only every fourth column, lean by turns up to 6 degrees more and less, and show as streaks fanning
// out inside the rim.
TEST(HeadMesh, TheSkinInsideTheNecksRimShadesWithoutStreaks)
{
    const FaceModel& model = sharedModel();
    for (const auto& [name, skin] : meanSkins(model)) {
        const CutPlane cut = fitCutPlane(skin);
        for (const double in : {2.0, 2.5, 3.0}) {
            double largest = 0.0, previous = 0.0;
            int largestAt = 0;
            for (int degrees = 0; degrees <= 360; ++degrees) {
                const Vec3 across = acrossCut(cut, degrees);
                const Vec3 below = cut.origin + across * (outlineRadius(skin, cut, across, 1.0) - in) - cut.up * 5.0;
                const std::optional<MeshHit> hit = castRay(skin, below, cut.up);
                if (!hit)
                    continue;
                const Triangle& t = skin.triangles[hit->facet];
                const Vec3 normal = normalized(
                    cross(skin.positions[t[1]] - skin.positions[t[0]], skin.positions[t[2]] - skin.positions[t[0]]));
                const double lean = radiansToDegrees(std::acos(std::clamp(std::abs(dot(normal, cut.up)), 0.0, 1.0)));
                if (degrees > 0 && std::abs(lean - previous) > largest) {
                    largest = std::abs(lean - previous);
                    largestAt = degrees;
                }
                previous = lean;
            }
            EXPECT_LT(largest, 4.0) << name << ", " << in << " cm in from the rim, " << largestAt << " degrees round";
        }
    }
}

// The neck is as full as an adult's, measured two ways on the mean man and woman: round its middle, 3 cm under
// the chin's join to it, within 8% of adult means (38 and 32 cm); and as a tailor measures it, below the larynx and
// square to the neck, in the plane 2.5 cm above the cut and parallel to it (fitted to the skin under the neck),
// within 3% of most men's 38 cm and most women's 33. A neck that was a thin stalk seen from the side of a woman's
// face measured 33.5 and 28.7 cm round its middle; one that a man's gender thickened only as much as a woman's
// thinned it, round a thinner mean, measured 36.4 cm on the mean man below the larynx.
TEST(HeadMesh, TheNeckIsAsFullAsAnAdults)
{
    struct Measure {
        const char* where;
        Vec3 on, normal;
        double cm, tolerance;
    };
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        const std::string who = name;
        if (who != "mean man" && who != "mean woman")
            continue;
        const bool man = who == "mean man";
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        const CutPlane cut = fitCutPlane(skin);
        const Measure measures[] = {{"round its middle", {0.0, -13.0, 0.0}, {0.0, 1.0, 0.0}, man ? 38.0 : 32.0, 0.08},
                                    {"below the larynx", cut.origin + cut.up * 2.5, cut.up, man ? 38.0 : 33.0, 0.03}};
        for (const Measure& m : measures)
            EXPECT_NEAR(girthAt(skin, m.on, m.normal), m.cm, m.tolerance * m.cm) << who << ", " << m.where;
    }
}

// The mean man's thyroid cartilage shows on the front of his throat, about 2 cm under the chin's join to the
// neck: there his midline profile stands at least 2 mm further out of the chord through the profile 7 mm
// above and below it than the mean woman's does anywhere on her throat. With the neck's rows every 8 mm the
// bump fell between them: his profile stood out no more than hers (1.8 mm each, both at the cut's edge).
TEST(HeadMesh, TheMeanMansThroatShowsItsCartilage)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    // The most the profile stands out of its chord, and where.
    struct Bump {
        double height = -1.0;
        double y = 0.0;
    };
    std::map<std::string, Bump> bumps;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        Bump& bump = bumps[name];
        for (double y = -13.6; y >= -15.0; y -= 0.02)
            if (const double out = profileOutOfChord(skin, y); out > bump.height)
                bump = {out, y};
    }
    EXPECT_GT(bumps["mean man"].height - bumps["mean woman"].height, 0.2);
    EXPECT_NEAR(bumps["mean man"].y, -14.3, 0.4) << "the cartilage's height";
}

// The mean man's thyroid cartilage is an angle, not a round knob: within 6 mm below where his throat's profile stands
// furthest out of its chord, a level section falls back from the midline to 3 mm beside it at least 0.55 times as far
// as from there to 6 mm beside it, as two plates meeting at the midline do; and in the centimetre above, the
// notch between the plates' upper edges sets the midline at least 0.1 mm behind the skin 3 mm either side.
// The round knob fell at most 0.37 times as far, and its midline stood ahead of the skin beside it all the
// way up. The neck leans forwards, so the point of the throat standing furthest forward lay at the bottom of the span
// searched, 1.4 cm under the cartilage's top and 6 mm under its front, for every head: the notch was looked for
// below it.
TEST(HeadMesh, TheMeanMansCartilageIsAnAngleWithANotchOnTop)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const std::vector<float>& mean = model.controls.genders[0].meanShape;
    const std::vector<Vec3> man = synthesizeShape(model, std::vector<double>(mean.begin(), mean.end()), {});
    skin.positions.assign(man.begin(), man.begin() + skin.positions.size());
    // How far the skin x either side of the midline lies behind it.
    const auto behindMidline = [&](double x, double y) {
        return frontAt(skin, 0.0, y) - 0.5 * (frontAt(skin, x, y) + frontAt(skin, -x, y));
    };
    double foremost = -13.6;
    for (double y = -13.6; y >= -15.0; y -= 0.02)
        if (profileOutOfChord(skin, y) > profileOutOfChord(skin, foremost))
            foremost = y;
    double sharpest = 0.0;
    for (double y = foremost; y >= foremost - 0.6; y -= 0.02) {
        const double fallNear = behindMidline(0.3, y), fallBeyond = behindMidline(0.6, y) - fallNear;
        if (fallBeyond > 0.01) // a section all but level beyond 3 mm says nothing of the angle
            sharpest = std::max(sharpest, fallNear / fallBeyond);
    }
    EXPECT_GT(sharpest, 0.55) << "below y = " << foremost;
    double deepestNotch = 100.0;
    for (double y = foremost + 0.02; y <= foremost + 1.0; y += 0.02)
        deepestNotch = std::min(deepestNotch, behindMidline(0.3, y));
    EXPECT_LT(deepestNotch, -0.01);
}

// The throat is rounded across below the cartilage: on the mean head and the mean man and woman, no level
// section from 1 cm under the cartilage's top down to where the neck turns under into its cut sets the midline
// more than 0.05 mm behind the skin 1 to 6 mm either side of it. Where the mean woman's throat took away more of
// the cartilage's angle than the mean carries, she had its opposite, a groove 1.2 mm deep down her throat; and
// the muscles' ridges met at the midline at an angle, a crease 0.25 mm deep up the bottom of the mean head's neck.
TEST(HeadMesh, TheThroatHasNoGrooveDownItsMiddle)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        double deepest = 0.0, at = 0.0;
        for (double y = -14.6; y >= -16.6; y -= 0.2) {
            const double middle = frontAt(skin, 0.0, y);
            for (double x = 0.1; x <= 0.61; x += 0.1)
                if (const double groove = 0.5 * (frontAt(skin, x, y) + frontAt(skin, -x, y)) - middle;
                    groove > deepest) {
                    deepest = groove;
                    at = y;
                }
        }
        EXPECT_LT(deepest, 0.005) << name << " at y = " << at;
    }
}

// The shading's normals on the front of the neck follow the skin. No vertex between the muscles from behind
// the ears, from under the throat's join down to where the neck turns under into its cut, has a normal that
// leans sideways off the head's field by more than 5 degrees. Where the throat's split rows met the neck's
// sparser ones behind, the thin triangles at the edge of the sparse rows leaned their edge columns' normals
// up to 13 degrees, and two lines ran down the neck's front.
TEST(HeadMesh, TheNecksFrontIsShadedWithoutLinesWhereItsRowsThinOut)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const std::vector<Vec3> normals = vertexNormals(skin.positions, skin.triangles);
    double worst = 0.0;
    Vec3 worstAt;
    for (size_t v = 0; v < skin.positions.size(); ++v) {
        const Vec3& p = skin.positions[v];
        const Vec3 field = surfaceNormal(p);
        // The front and sides of the throat, not the underside of the chin nor the cut.
        if (p.y > -12.0 || std::abs(p.x) > 3.0 || field.z < 0.3 || std::abs(field.y) > 0.5)
            continue;
        const Vec3 sideways = normalized(cross(Vec3{0.0, 1.0, 0.0}, field));
        const double degrees = std::abs(std::asin(dot(normals[v], sideways))) * 180.0 / 3.14159265358979323846;
        if (degrees > worst) {
            worst = degrees;
            worstAt = p;
        }
    }
    EXPECT_LT(worst, 5.0) << "at " << worstAt.x << ", " << worstAt.y << ", " << worstAt.z;
}
