#include "tools/modelgen/support/LipProfile.h"
#include "tools/modelgen/support/MeshFolds.h"
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinSection.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/paint/FacePaint.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

using namespace modelgen;

namespace {

// Directed edges that no triangle of the part uses the other way round: the part's open boundary.
std::multiset<std::pair<int, int>> boundaryEdges(const MeshPart& part)
{
    std::multiset<std::pair<int, int>> edges;
    for (const Triangle& t : part.triangles)
        for (int k = 0; k < 3; ++k) {
            const std::pair<int, int> e{t[k], t[(k + 1) % 3]};
            auto reversed = edges.find({e.second, e.first});
            if (reversed != edges.end())
                edges.erase(reversed);
            else
                edges.insert(e);
        }
    return edges;
}

// The sine of the triangle's smallest angle (or of its largest, if that is nearer 180 degrees): small for a
// sliver either way.
double smallestSine(const std::vector<Vec3>& p, const Triangle& t)
{
    const double doubleArea = length(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
    double least = 1.0;
    for (int k = 0; k < 3; ++k)
        least =
            std::min(least, doubleArea / (length(p[t[(k + 1) % 3]] - p[t[k]]) * length(p[t[(k + 2) % 3]] - p[t[k]])));
    return least;
}

// A horizontal section of the skin at height y as seen from the front: x along it, z out of the skin.
Section sectionFromTheFront(const MeshPart& skin, double y, double fromX, double toX)
{
    Section section;
    for (double x = fromX; x <= toX; x += 0.1)
        if (const std::optional<MeshHit> hit = castFromFront(skin, x, y))
            section.emplace_back(pointOf(skin, *hit).x, pointOf(skin, *hit).z);
    return section;
}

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

std::set<int> verticesOf(const std::multiset<std::pair<int, int>>& edges)
{
    std::set<int> v;
    for (const auto& e : edges)
        v.insert({e.first, e.second});
    return v;
}

} // namespace

TEST(HeadMesh, SkinIsClosedButForTheEyeOpeningsWhichTheEyePartsFill)
{
    const HeadMesh& mesh = sharedModel().mesh;
    const auto skinBoundary = boundaryEdges(mesh.skin);
    std::set<int> rims(mesh.rimLeft.begin(), mesh.rimLeft.end());
    rims.insert(mesh.rimRight.begin(), mesh.rimRight.end());
    EXPECT_EQ(verticesOf(skinBoundary), rims);
    EXPECT_EQ(skinBoundary.size(), rims.size()); // each rim is one simple loop

    // Each eye part is open only along its rim, which lies exactly on the skin's rim.
    for (const auto& [eye, rim] :
         {std::pair{&mesh.eyeLeft, &mesh.rimLeft}, std::pair{&mesh.eyeRight, &mesh.rimRight}}) {
        const auto eyeBoundary = boundaryEdges(*eye);
        ASSERT_EQ(eyeBoundary.size(), rim->size());
        for (size_t k = 0; k < rim->size(); ++k) {
            const Vec3 d = eye->positions[k] - mesh.skin.positions[(*rim)[k]];
            EXPECT_EQ(length(d), 0.0) << "rim vertex " << k;
        }
    }
}

TEST(HeadMesh, SizesSuitTheProgramAndTheFittingLibrary)
{
    const HeadMesh& mesh = sharedModel().mesh;
    EXPECT_GT(mesh.skin.positions.size(), 3000u);
    // Beyond the grid, the lids' rings, the nose's underside and the ears' fans take a good part of the budget.
    EXPECT_LT(mesh.skin.positions.size(), 13500u);
    // Parts above 999 vertices get no seam links in the program.
    EXPECT_LE(mesh.eyeLeft.positions.size(), 999u);
    EXPECT_EQ(mesh.eyeLeft.positions.size(), mesh.eyeRight.positions.size());
    for (const MeshPart* part : {&mesh.skin, &mesh.eyeLeft, &mesh.eyeRight}) {
        ASSERT_EQ(part->texTriangles.size(), part->triangles.size());
        for (const TexCoord& t : part->texCoords) {
            EXPECT_GE(t.u, 0.0);
            EXPECT_LE(t.u, 1.0);
            EXPECT_GE(t.v, 0.0);
            EXPECT_LE(t.v, 1.0);
        }
    }
}

// No triangle is folded over: each faces the way the head's surface faces there (out of the solid
// for the skin, away from the eyeball's centre for an eye).
TEST(HeadMesh, EveryTriangleHasAreaAndFacesOutwards)
{
    const HeadMesh& mesh = sharedModel().mesh;
    const Vec3 rightEye = mirrored(anatomy::leftEyeCentre);
    for (const auto& [part, eye] : {std::pair<const MeshPart*, const Vec3*>{&mesh.skin, nullptr},
                                    {&mesh.eyeLeft, &anatomy::leftEyeCentre},
                                    {&mesh.eyeRight, &rightEye}})
        for (size_t f = 0; f < part->triangles.size(); ++f) {
            const Triangle& t = part->triangles[f];
            const Vec3 n =
                cross(part->positions[t[1]] - part->positions[t[0]], part->positions[t[2]] - part->positions[t[0]]);
            const Vec3 centroid = (part->positions[t[0]] + part->positions[t[1]] + part->positions[t[2]]) * (1.0 / 3.0);
            ASSERT_GT(length(n), 1e-9) << "facet " << f;
            const Vec3 outwards = eye ? normalized(centroid - *eye) : surfaceNormal(centroid);
            // A folded triangle faces against the surface; in the tight creases of nostrils and
            // lips the field's normal at a centroid just off the surface may lean a little.
            ASSERT_GT(dot(normalized(n), outwards), -0.3)
                << "facet " << f << " at " << centroid.x << ", " << centroid.y << ", " << centroid.z;
        }
}

TEST(HeadMesh, MirrorPairsAreMirrorImagesWithMirroredTextureCoordinates)
{
    const FaceModel& model = sharedModel();
    const std::vector<int>& mirror = model.mesh.mirror;
    ASSERT_EQ(mirror.size(), model.positions.size());
    for (size_t i = 0; i < mirror.size(); ++i) {
        ASSERT_GE(mirror[i], 0) << "vertex " << i;
        ASSERT_EQ(mirror[mirror[i]], static_cast<int>(i)) << "vertex " << i;
        const Vec3 d = model.positions[mirror[i]] - mirrored(model.positions[i]);
        ASSERT_LT(length(d), 1e-6) << "vertex " << i;
    }
    // The skin layout is symmetric about u = 0.5; the texture modes rely on it.
    const MeshPart& skin = model.mesh.skin;
    for (size_t i = 0; i < skin.positions.size(); ++i)
        if (skin.texCoords[i].u > 0.0 && skin.texCoords[i].u < 1.0) {
            ASSERT_NEAR(skin.texCoords[mirror[i]].u, 1.0 - skin.texCoords[i].u, 1e-9) << "vertex " << i;
        }
}

TEST(HeadMesh, ProportionsAreThoseOfAnAdultHead)
{
    const std::vector<Vec3>& p = sharedModel().positions;
    Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const Vec3& v : p) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    EXPECT_NEAR(hi.y, 11.0, 1.5);        // crown above the eye line (cm)
    EXPECT_NEAR(hi.x - lo.x, 18.0, 2.0); // ear to ear
    EXPECT_NEAR(hi.z - lo.z, 22.0, 2.5); // nose tip to the back of the head
    EXPECT_NEAR(hi.z, 11.3, 1.0);        // the nose tip is the most forward point
    EXPECT_NEAR(lo.y, -16.5, 1.0);       // the neck ends about 5 cm below the chin
}

// Between the nostril wings and the corners of the mouth the cheek runs into the lips without a fold:
// seen from the front, no horizontal section of the skin there sinks more than 1 mm under a chord
// of itself. Skin that parts lips and cheeks in a groove reads as a muzzle in a side light.
TEST(HeadMesh, CheeksRunIntoTheMouthWithoutAFold)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (double y = anatomy::alarHeight - 0.8; y >= anatomy::stomionHeight - 0.1; y -= 0.4)
            EXPECT_LT(deepestDip(sectionFromTheFront(skin, y, 1.2, 5.5)), 0.1) << name << " at height " << y;
    }
}

// The forehead is convex from the brow to the hairline: seen from the side, no vertical section of it near the
// midline sinks more than 0.12 mm under a chord of itself. A brow standing ahead of a cranium that lies back above
// it sinks the midline 1.5 to 3.0 mm in a broad groove across the mid-forehead, which a light from above shades as
// a line on a young face; a man's forehead easing out of its lean below the hairline sinks his 0.12 to 0.13 mm.
TEST(HeadMesh, ForeheadIsConvexFromTheBrowToTheHairline)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double x : {0.0, 1.5, 3.0}) {
            Section section;
            for (double y = anatomy::browHeight; y <= 9.0; y += 0.1)
                if (const std::optional<MeshHit> hit = castFromFront(skin, x, y))
                    section.emplace_back(y, pointOf(skin, *hit).z);
            EXPECT_LT(deepestDip(section), 0.012) << name << " at " << x << " cm beside the midline";
        }
    }
}

// Each corner of the mouth sinks into a small hollow where the lips turn in: seen from the front, some
// horizontal section through the corner, from 1 cm inside it to 1.4 cm beside it, dips at least 0.75 mm
// under a chord of itself (the fold test above keeps it shallow). Corners that ran on into the cheek with
// a dip of 0.6 mm read as a mask's.
TEST(HeadMesh, MouthCornersSinkIntoASmallHollow)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        double deepest = 0.0;
        for (double y = anatomy::stomionHeight + 0.3; y >= anatomy::stomionHeight - 0.4; y -= 0.05) {
            const Section section =
                sectionFromTheFront(skin, y, anatomy::mouthHalfWidth - 1.0, anatomy::mouthHalfWidth + 1.4);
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
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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

namespace {

// The length round the skin's section by the plane through `on` square to the unit `normal`: every triangle
// that the plane crosses adds the segment it cuts from the plane.
double girthAt(const MeshPart& skin, const Vec3& on, const Vec3& normal)
{
    double girth = 0.0;
    for (const Triangle& t : skin.triangles) {
        std::vector<Vec3> ends;
        for (int k = 0; k < 3; ++k) {
            const Vec3& a = skin.positions[t[k]];
            const Vec3& b = skin.positions[t[(k + 1) % 3]];
            const double aAbove = dot(a - on, normal), bAbove = dot(b - on, normal);
            if ((aAbove < 0.0) != (bAbove < 0.0))
                ends.push_back(a + (b - a) * (aAbove / (aAbove - bAbove)));
        }
        if (ends.size() == 2)
            girth += length(ends[1] - ends[0]);
    }
    return girth;
}

} // namespace

// The neck's front rounds off into its cut as a bust's does: in the midline section, swept by rays from 2.5 cm
// behind the front of the throat 1.5 cm above the cut's edge, the skin's 3 mm chords either side of any point
// from the front round to under the neck meet at no less than 130 degrees. A side joined to the cut in radii of
// the neck turns the front under at a lip of 108 to 113 degrees.
TEST(HeadMesh, TheNecksFrontRoundsOffIntoItsCut)
{
    constexpr double kChord = 0.3;
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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

} // namespace

// The rim where the neck's side rounds off into its cut runs evenly round it: in the plane of the cut, fitted to
// the skin under the neck, the skin's outlines 1, 2, 4 and 8 mm above the cut, measured from the neck's middle
// every 3 degrees round it, have no bumps: the second difference of their radius from one direction to the next
// stays under 1.2 mm. Rows over the rounding laid where the skin faces a set way make the outlines 1 to 4 mm
// above the cut rise and fall by up to 1.9 mm.
TEST(HeadMesh, TheNecksRimRunsEvenlyRoundIt)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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
    constexpr double kChord = 0.7;
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const auto frontAt = [&](double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, 0.0, y);
        return hit ? pointOf(skin, *hit).z : -100.0;
    };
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
            if (const double out = frontAt(y) - 0.5 * (frontAt(y + kChord) + frontAt(y - kChord)); out > bump.height)
                bump = {out, y};
    }
    EXPECT_GT(bumps["mean man"].height - bumps["mean woman"].height, 0.2);
    EXPECT_NEAR(bumps["mean man"].y, -14.3, 0.4) << "the cartilage's height";
}

// The mean man's thyroid cartilage is an angle, not a round knob: within 6 mm below where his throat stands
// furthest forward, a level section falls back from the midline to 3 mm beside it at least 0.55 times as far
// as from there to 6 mm beside it, as two plates meeting at the midline do; and in the centimetre above, the
// notch between the plates' upper edges sets the midline at least 0.1 mm behind the skin 3 mm either side.
// The round knob fell at most 0.37 times as far, and its midline stood ahead of the skin beside it all the
// way up.
TEST(HeadMesh, TheMeanMansCartilageIsAnAngleWithANotchOnTop)
{
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    const std::vector<float>& mean = model.controls.genders[0].meanShape;
    const std::vector<Vec3> man = synthesizeShape(model, std::vector<double>(mean.begin(), mean.end()), {});
    skin.positions.assign(man.begin(), man.begin() + skin.positions.size());
    const auto frontAt = [&](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit).z : -100.0;
    };
    // How far the skin x either side of the midline lies behind it.
    const auto behindMidline = [&](double x, double y) {
        return frontAt(0.0, y) - 0.5 * (frontAt(x, y) + frontAt(-x, y));
    };
    double foremost = -13.6;
    for (double y = -13.6; y >= -15.0; y -= 0.02)
        if (frontAt(0.0, y) > frontAt(0.0, foremost))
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
    const auto frontAt = [&](double x, double y) {
        const std::optional<MeshHit> hit = castFromFront(skin, x, y);
        return hit ? pointOf(skin, *hit).z : -100.0;
    };
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        double deepest = 0.0, at = 0.0;
        for (double y = -14.6; y >= -16.6; y -= 0.2) {
            const double middle = frontAt(0.0, y);
            for (double x = 0.1; x <= 0.61; x += 0.1)
                if (const double groove = 0.5 * (frontAt(x, y) + frontAt(-x, y)) - middle; groove > deepest) {
                    deepest = groove;
                    at = y;
                }
        }
        EXPECT_LT(deepest, 0.005) << name << " at y = " << at;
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
            EXPECT_LT(sharpestTurn(sectionFromTheFront(skin, y, -1.2, 1.2), 0.4), 30.0) << name << " at height " << y;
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
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        const EarRelief relief = earRelief(skin);
        for (const Least& l : least)
            EXPECT_GE(relief.*l.measure, l.cm) << name << ": " << l.what;
    }
}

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
// point under the tip: 1.0-1.4 mm inside the rim 1 cm ahead of the face's plane there.
TEST(HeadMesh, NostrilsOpenBetweenTheColumellaAndTheRimsOfTheWings)
{
    struct Across {
        double z;            // depth of a level section across the openings
        double insideTheRim; // least depth of the opening inside the wing's rim (cm)
    };
    const Across sections[] = {{9.3, 0.25}, {9.5, 0.25}, {9.7, 0.25}, {9.9, 0.15}, {10.0, 0.15}};
    const double back = sections[0].z, middle = sections[3].z;
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const double side : {-1.0, 1.0}) {
            std::map<double, double> rimAt; // by depth, the distance of the rim's lowest point from the midline
            for (const auto& [z, insideTheRim] : sections) {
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
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        for (const Probe& probe : probes) {
            const Vec3 outside = ear.canal + ear.back * probe.across + ear.up * probe.up + ear.out * 5.0;
            const std::vector<double> c = crossings(skin, outside, ear.out * -1.0);
            ASSERT_GE(c.size(), 4u) << name << " at " << probe.across << ", " << probe.up << ": no air behind the ear";
            EXPECT_LE(c[1] - c[0], kMostThickness) << name << " at " << probe.across << ", " << probe.up;
            EXPECT_GE(c[2] - c[1], probe.leastAir) << name << " at " << probe.across << ", " << probe.up;
        }
    }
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
    // The nose tip stands far forward, so the lips may lie up to a centimetre behind the line.
    const Limits limits[] = {{"upper lip", &LipProfile::upper, -1.0, 0.0},
                             {"lower lip", &LipProfile::lower, -0.9, 0.2},
                             {"lower lip over the chin", &LipProfile::lowerOverChin, 0.0, 0.65}};
    const FaceModel& model = sharedModel();
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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
    MeshPart skin = model.mesh.skin;
    for (const auto& [name, positions] : meanHeads(model)) {
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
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
            EXPECT_LT(deepestDip(sectionFromTheFront(skin, y, anatomy::mouthHalfWidth + 0.8, 5.5)), 0.03)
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
