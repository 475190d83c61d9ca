#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/mesh/FittingCamera.h"
#include "modelgen/mesh/Landmarks.h"
#include "modelgen/mesh/MeshRay.h"
#include "modelgen/common/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace modelgen;

namespace {

struct ImagePoint {
    double x, y; // pixels of a 512 x 512 image: x to the right, y downwards
};

// The surface points placed on the mean head, placed once for every test that reads them.
const std::vector<SurfacePoint>& meanHeadLandmarks()
{
    static const std::vector<SurfacePoint> points = [] {
        const FaceModel& model = sharedModel();
        return placeLandmarks(mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords));
    }();
    return points;
}

// The landmarks of a head with the given vertices (master order), at the surface points placed on the mean
// head.
std::map<std::string, Vec3> landmarksOf(const std::vector<Vec3>& positions)
{
    const FaceModel& model = sharedModel();
    MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    merged.positions = positions;
    std::map<std::string, Vec3> out;
    for (const SurfacePoint& s : meanHeadLandmarks())
        out[s.name] = surfacePointPosition(merged, s);
    return out;
}

Vec3 meanOf(const std::vector<Vec3>& positions)
{
    Vec3 mean;
    for (const Vec3& p : positions)
        mean += p;
    return mean * (1.0 / positions.size());
}

// The landmarks as the fitting library's camera sees a head at the prior distance and focal scale, at the
// given pan and tilt.
std::map<std::string, ImagePoint> projectLandmarks(const std::vector<Vec3>& positions, double pan, double tilt)
{
    const FittingCamera camera(meanOf(positions), pan, tilt);
    std::map<std::string, ImagePoint> out;
    for (const auto& [name, p] : landmarksOf(positions)) {
        const std::array<double, 2> uv = camera.project(p);
        out[name] = {256.0 * (1.0 + uv[0]), 256.0 * (1.0 - uv[1])};
    }
    return out;
}

std::map<std::string, ImagePoint> projectLandmarks(double pan, double tilt)
{
    return projectLandmarks(sharedModel().positions, pan, tilt);
}

// The points a person marks: 11 on a frontal photograph, 9 on a profile (the side towards the camera).
const std::vector<std::string> kFrontalPoints{"CHIN_LOWER",  "JAW_OUTER_LEFT",  "JAW_OUTER_RIGHT", "MOUTH_LEFT",
                                              "MOUTH_RIGHT", "CHEEKBONE_LEFT",  "CHEEKBONE_RIGHT", "NARE_LEFT",
                                              "NARE_RIGHT",  "EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE"};
std::vector<std::string> profilePoints(double pan)
{
    return {pan > 0.0 ? "EYE_LEFT_OUTER" : "EYE_RIGHT_OUTER",
            "SELLION",
            "NOSE_BRIDGE",
            "NOSE_TIP",
            "NOSE_BASE",
            "LIP_TIP_UPPER",
            "LIP_TIP_LOWER",
            "CHIN",
            "THROAT_TOP"};
}

// Height over width of the box round the marked points, as the library's image set-up takes it.
double boxAspect(const std::map<std::string, ImagePoint>& p, const std::vector<std::string>& names)
{
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const std::string& n : names) {
        x0 = std::min(x0, p.at(n).x);
        x1 = std::max(x1, p.at(n).x);
        y0 = std::min(y0, p.at(n).y);
        y1 = std::max(y1, p.at(n).y);
    }
    return (y1 - y0) / (x1 - x0);
}

// The distance to the nearest hit of a ray on the merged head, or infinity.
double firstHit(const MeshPart& mesh, const Vec3& origin, const Vec3& dir)
{
    const std::optional<MeshHit> hit = castRay(mesh, origin, dir);
    return hit ? hit->distance : std::numeric_limits<double>::infinity();
}

} // namespace

TEST(Landmarks, All31NamedPointsLieOnTheirParts)
{
    const FaceModel& model = sharedModel();
    const std::vector<SurfacePoint>& points = meanHeadLandmarks();
    ASSERT_EQ(points.size(), static_cast<size_t>(kLandmarkCount));
    const int skinFacets = static_cast<int>(model.mesh.skin.triangles.size());
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].name, kLandmarkNames[k]);
        const double sum = points[k].weights[0] + points[k].weights[1] + points[k].weights[2];
        EXPECT_NEAR(sum, 1.0, 1e-9) << points[k].name;
        const bool onEye = points[k].facet >= skinFacets;
        EXPECT_EQ(onEye, points[k].name.find("_CENTRE") != std::string::npos && points[k].name != "BROW_CENTRE")
            << points[k].name;
    }
}

// From a level camera up to the library's prior tilt, which looks down on the head.
TEST(Landmarks, FrontalViewOrdersTheElevenUserPointsAsTheMappingExpects)
{
    for (double tilt : {0.0, kPriorTilt}) {
        SCOPED_TRACE("tilt " + std::to_string(tilt));
        auto p = projectLandmarks(kFrontalPan, tilt);
        const auto y = [&](const char* n) { return p.at(n).y; };
        const auto x = [&](const char* n) { return p.at(n).x; };
        const char* upper[] = {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE", "CHEEKBONE_LEFT",
                               "CHEEKBONE_RIGHT", "NARE_LEFT",        "NARE_RIGHT"};
        const char* middle[] = {"MOUTH_LEFT", "MOUTH_RIGHT", "JAW_OUTER_LEFT", "JAW_OUTER_RIGHT"};
        for (const char* u : upper)
            for (const char* m : middle)
                EXPECT_LT(y(u), y(m)) << u << " above " << m;
        for (const char* m : middle)
            EXPECT_LT(y(m), y("CHIN_LOWER")) << m;
        for (const char* inner : {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE", "NARE_LEFT", "NARE_RIGHT"}) {
            EXPECT_LT(x("CHEEKBONE_RIGHT"), x(inner));
            EXPECT_GT(x("CHEEKBONE_LEFT"), x(inner));
        }
        for (const char* eye : {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE"})
            for (const char* nare : {"NARE_LEFT", "NARE_RIGHT"})
                EXPECT_LT(y(eye), y(nare));
        // The subject's right side lies on the image's left.
        for (const char* pair : {"EYE_%s_CENTRE", "NARE_%s", "MOUTH_%s", "JAW_OUTER_%s", "CHEEKBONE_%s"}) {
            char right[40], left[40];
            std::snprintf(right, sizeof right, pair, "RIGHT");
            std::snprintf(left, sizeof left, pair, "LEFT");
            EXPECT_LT(x(right), x(left)) << pair;
        }
        EXPECT_LT(x("JAW_OUTER_RIGHT"), x("MOUTH_RIGHT"));
        EXPECT_GT(x("JAW_OUTER_LEFT"), x("MOUTH_LEFT"));
    }
}

TEST(Landmarks, ProfileViewsOrderTheNineUserPointsAsTheMappingExpects)
{
    for (double pan : {kLeftProfilePan, kRightProfilePan})
        for (double tilt : {0.0, kPriorTilt}) {
            SCOPED_TRACE("pan " + std::to_string(pan) + " tilt " + std::to_string(tilt));
            auto p = projectLandmarks(pan, tilt);
            const std::vector<std::string> names = profilePoints(pan);
            const auto y = [&](const std::string& n) { return p.at(n).y; };
            // Forward is to the image's left for the subject's left side (pan > 0), else to the right.
            const auto back = [&](const std::string& n) { return pan > 0.0 ? p.at(n).x : -p.at(n).x; };
            const std::string& eye = names[0];
            for (const std::string& t : {eye, std::string("SELLION"), std::string("NOSE_BRIDGE")})
                for (const char* n : {"NOSE_TIP", "NOSE_BASE"})
                    EXPECT_LT(y(t), y(n)) << t << " above " << n;
            for (const char* n : {"NOSE_TIP", "NOSE_BASE"})
                EXPECT_LT(y(n), y("LIP_TIP_UPPER")) << n;
            EXPECT_LT(y("LIP_TIP_UPPER"), y("LIP_TIP_LOWER"));
            for (const char* n : {"CHIN", "THROAT_TOP"})
                EXPECT_LT(y("LIP_TIP_LOWER"), y(n)) << n;
            EXPECT_LT(y("SELLION"), y("NOSE_BRIDGE"));
            // The eye's corner is the furthest back of the top three and behind the nose points.
            EXPECT_GT(back(eye), back("SELLION"));
            EXPECT_GT(back(eye), back("NOSE_BRIDGE"));
            EXPECT_GT(back(eye), std::max(back("NOSE_TIP"), back("NOSE_BASE")));
            EXPECT_LT(back("NOSE_TIP"), back("NOSE_BASE"));
            EXPECT_LT(back("CHIN"), back("THROAT_TOP"));
        }
}

// How far a marked point lies inside the outline that a person clicks, in centimetres at the face: the
// camera's rays move across the image from the point in the direction (du, dv) until they pass the head or
// jump to a surface far behind.
double outlineGap(const MeshPart& mesh, const FittingCamera& camera, const Vec3& p, double du, double dv)
{
    constexpr double kStep = 0.0025; // normalised image units
    const std::array<double, 2> uv = camera.project(p);
    const auto hitAt = [&](double t) {
        return firstHit(mesh, camera.position(), camera.rayThrough(uv[0] + t * du, uv[1] + t * dv));
    };
    double last = hitAt(0.0);
    if (std::isinf(last))
        return 0.0; // the point's own ray grazes past: it is the outline
    for (double t = kStep; t < 0.5; t += kStep) {
        const double d = hitAt(t);
        if (d > last + 1.0)
            return t * kPriorDistance / kPriorFocalScale;
        last = d;
    }
    return std::numeric_limits<double>::infinity();
}

// Where a person clicks them. Points inside the face are in sight in their views (the camera's ray meets
// the head within 5 mm of them: a sliver of lid or lip may graze it, no brow or nostril wing hides it).
// Points on an outline lie close to it: the cheekbones, the angles of the jaw and the bottom of the chin
// on the frontal outline, the midline points on the profile's. Level photographs hold them within 1.5 mm,
// the prior tilt, which looks down on the head, within 5 mm.
TEST(Landmarks, MarkedPointsAreInSightAndOnTheOutlinesThatPeopleClick)
{
    const FaceModel& model = sharedModel();
    const MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    const std::map<std::string, Vec3> at = landmarksOf(model.positions);
    const Vec3 centre = meanOf(model.positions);
    struct Mark {
        const char* name;
        double du, dv; // outwards in the image; 0, 0 inside the face
    };
    struct View {
        double pan;
        std::vector<Mark> marks;
    };
    // Forward in a profile is the image's left when the subject's left side faces the camera; the corners
    // under the nose and under the chin open forwards and down.
    constexpr double kDiagonal = 0.7071067811865476;
    const auto profile = [](double pan, const char* eye) {
        const double f = pan > 0.0 ? -1.0 : 1.0;
        return View{pan,
                    {{eye, 0, 0},
                     {"SELLION", f, 0},
                     {"NOSE_BRIDGE", f, 0},
                     {"NOSE_TIP", f, 0},
                     {"NOSE_BASE", f * kDiagonal, -kDiagonal},
                     {"LIP_TIP_UPPER", f, 0},
                     {"LIP_TIP_LOWER", f, 0},
                     {"CHIN", f, 0},
                     {"THROAT_TOP", f * kDiagonal, -kDiagonal}}};
    };
    const View views[] = {{kFrontalPan,
                           {{"EYE_LEFT_CENTRE", 0, 0},
                            {"EYE_RIGHT_CENTRE", 0, 0},
                            {"NARE_LEFT", 0, 0},
                            {"NARE_RIGHT", 0, 0},
                            {"MOUTH_LEFT", 0, 0},
                            {"MOUTH_RIGHT", 0, 0},
                            {"CHEEKBONE_LEFT", 1, 0},
                            {"CHEEKBONE_RIGHT", -1, 0},
                            {"JAW_OUTER_LEFT", 1, 0},
                            {"JAW_OUTER_RIGHT", -1, 0},
                            {"CHIN_LOWER", 0, -1}}},
                          profile(kLeftProfilePan, "EYE_LEFT_OUTER"),
                          profile(kRightProfilePan, "EYE_RIGHT_OUTER")};
    struct Tolerance {
        double tilt;
        double outline; // cm
    };
    for (const Tolerance tol : {Tolerance{0.0, 0.15}, Tolerance{kPriorTilt, 0.5}})
        for (const View& view : views) {
            const FittingCamera camera(centre, view.pan, tol.tilt);
            for (const Mark& m : view.marks) {
                SCOPED_TRACE(std::string(m.name) + " at pan " + std::to_string(view.pan) + " tilt " +
                             std::to_string(tol.tilt));
                const Vec3 p = at.at(m.name);
                if (m.du == 0.0 && m.dv == 0.0) {
                    const std::optional<MeshHit> hit =
                        castRay(merged, camera.position(), normalized(p - camera.position()));
                    ASSERT_TRUE(hit);
                    EXPECT_LT(length(pointOf(merged, *hit) - p), 0.5);
                } else {
                    EXPECT_LT(outlineGap(merged, camera, p, m.du, m.dv), tol.outline);
                }
            }
        }
}

// The library stretches each photograph's box of marked points to a square and its camera has one focal
// scale, so a box far from square costs landmark merit. Anatomy sets the limits: a frontal box is a little
// wider than high, a profile box higher than wide (from the root of the nose down to the throat, from the
// nose tip back to the throat). An adult's profile box from a level camera is about 1.6 high for 1 wide, and
// adults' spreads of the face's height and of the nose's and the throat's depths take it to about 1.9 at two
// deviations. The mean head's is 1.72 (7.3 cm wide, 12.2 high; its throat lies 4.7 cm behind the chin's front)
// and the random heads' reach 1.83, 1.68 from the prior camera. While the nose's tip stood 6 mm further forwards
// than adults', the limits were 1.7 and 1.55.
TEST(Landmarks, BoxesOfTheMarkedPointsOfMeanAndRandomHeadsAreNearSquare)
{
    const FaceModel& model = sharedModel();
    constexpr uint32_t kSeed = 2212;
    SCOPED_TRACE("random heads from seed " + std::to_string(kSeed));
    Random random(kSeed);
    std::vector<std::vector<Vec3>> heads{model.positions};
    for (int i = 0; i < 6; ++i) {
        std::vector<double> symmetric(model.shape.symmetric.size()), asymmetric(model.shape.asymmetric.size());
        for (double& c : symmetric)
            c = random.normal();
        for (double& c : asymmetric)
            c = 0.5 * random.normal();
        heads.push_back(synthesizeShape(model, symmetric, asymmetric));
    }
    struct Case {
        double pan;
        double tilt;
        double lowest, highest;
    };
    const Case cases[] = {{kFrontalPan, 0.0, 0.75, 1.0},     {kFrontalPan, kPriorTilt, 0.65, 0.9},
                          {kLeftProfilePan, 0.0, 1.3, 1.9},  {kLeftProfilePan, kPriorTilt, 1.2, 1.75},
                          {kRightProfilePan, 0.0, 1.3, 1.9}, {kRightProfilePan, kPriorTilt, 1.2, 1.75}};
    for (const Case& c : cases)
        for (size_t h = 0; h < heads.size(); ++h) {
            const std::vector<std::string> names = c.pan == kFrontalPan ? kFrontalPoints : profilePoints(c.pan);
            const double aspect = boxAspect(projectLandmarks(heads[h], c.pan, c.tilt), names);
            EXPECT_GE(aspect, c.lowest) << "head " << h << " pan " << c.pan << " tilt " << c.tilt;
            EXPECT_LE(aspect, c.highest) << "head " << h << " pan " << c.pan << " tilt " << c.tilt;
        }
}

// Adult means (millimetres) of craniofacial anthropometry, male and female, each measured between the
// landmarks that the fitting model names and compared as a ratio to the distance between the outer corners
// of the eyes. The mean head lies within 10% of the mean of both columns, the mean man and the mean woman
// of the control file within 15% of their own.
TEST(Landmarks, ProportionsBetweenLandmarksAreThoseOfAdults)
{
    struct Norm {
        const char* measure;
        const char* from;
        const char* to;
        double male, female;
    };
    const Norm eyes{"outer eye corners", "EYE_LEFT_OUTER", "EYE_RIGHT_OUTER", 98.2, 94.4};
    const Norm norms[] = {
        {"inner eye corners", "EYE_LEFT_INNER", "EYE_RIGHT_INNER", 32.2, 32.1},
        {"nasal width", "NARE_LEFT", "NARE_RIGHT", 43.2, 40.7},
        {"mouth width", "MOUTH_LEFT", "MOUTH_RIGHT", 55.9, 52.0},
        {"bizygomatic width", "CHEEKBONE_LEFT", "CHEEKBONE_RIGHT", 133.8, 130.1},
        {"bigonial width", "JAW_OUTER_LEFT", "JAW_OUTER_RIGHT", 106.6, 96.8},
        {"nasal height", "SELLION", "NOSE_BASE", 51.0, 47.6},
        {"lower face height", "NOSE_BASE", "CHIN_LOWER", 76.4, 69.5},
    };
    const FaceModel& model = sharedModel();
    const auto genderedHead = [&](int distribution) {
        const std::vector<float>& mean = model.controls.genders[distribution].meanShape;
        return synthesizeShape(model, std::vector<double>(mean.begin(), mean.end()), {});
    };
    struct Head {
        const char* name;
        std::vector<Vec3> positions;
        double maleShare; // of the norm: 1 for men, 0 for women
        double tolerance;
    };
    // Distribution 0 of the control file is the men's.
    const Head heads[] = {{"mean head", model.positions, 0.5, 0.10},
                          {"mean man", genderedHead(0), 1.0, 0.15},
                          {"mean woman", genderedHead(1), 0.0, 0.15}};
    for (const Head& head : heads) {
        const std::map<std::string, Vec3> at = landmarksOf(head.positions);
        const auto span = [&](const Norm& n) { return length(at.at(n.from) - at.at(n.to)); };
        const auto norm = [&](const Norm& n) { return head.maleShare * n.male + (1.0 - head.maleShare) * n.female; };
        for (const Norm& n : norms) {
            const double ratio = span(n) / span(eyes), expected = norm(n) / norm(eyes);
            EXPECT_NEAR(ratio / expected, 1.0, head.tolerance) << head.name << ": " << n.measure;
        }
    }
}

TEST(Landmarks, FaceLandmarksLieInTheTextureRegionThatTheFitVaries)
{
    // The fitting library varies texels of columns 32..223 and rows 39..229 of its 256 x 256 texture.
    const FaceModel& model = sharedModel();
    const MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    const int skinFacets = static_cast<int>(model.mesh.skin.triangles.size());
    for (const SurfacePoint& s : meanHeadLandmarks()) {
        if (s.facet >= skinFacets)
            continue; // the eyes have their own discs
        const Triangle& t = merged.texTriangles[s.facet];
        double u = 0.0, v = 0.0;
        for (int k = 0; k < 3; ++k) {
            u += s.weights[k] * merged.texCoords[t[k]].u;
            v += s.weights[k] * merged.texCoords[t[k]].v;
        }
        const double column = u * 256.0, row = (1.0 - v) * 256.0;
        EXPECT_GT(column, 32.0) << s.name;
        EXPECT_LT(column, 224.0) << s.name;
        EXPECT_GT(row, 39.0) << s.name;
        EXPECT_LT(row, 230.0) << s.name;
    }
}
