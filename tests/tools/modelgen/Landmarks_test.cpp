#include "SharedModel.h"

#include "modelgen/Landmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace modelgen;

namespace {

struct ImagePoint {
    double x, y; // pixels: x to the right, y downwards
};

// Projects the landmarks as the fitting library's camera sees the model at its prior means:
// distance 53, field measure 12/53, tilt 0.3 and the given pan (radians).
std::map<std::string, ImagePoint> projectLandmarks(double pan)
{
    const FaceModel& model = sharedModel();
    const MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    Vec3 mean;
    for (const Vec3& p : merged.positions) mean += p;
    mean = mean * (1.0 / merged.positions.size());
    const double tilt = 0.3, focal = 53.0 / 6.0;
    std::map<std::string, ImagePoint> out;
    for (const SurfacePoint& s : placeLandmarks(merged)) {
        const Vec3 q = surfacePointPosition(merged, s) - mean;
        // Pan about y, then tilt about x, both as the library's view matrix turns them.
        const Vec3 a{std::cos(pan) * q.x - std::sin(pan) * q.z, q.y, std::sin(pan) * q.x + std::cos(pan) * q.z};
        const Vec3 b{a.x, std::cos(tilt) * a.y + std::sin(tilt) * a.z, -std::sin(tilt) * a.y + std::cos(tilt) * a.z};
        const double w = 53.0 - b.z;
        out[s.name] = {256.0 * (1.0 + focal * b.x / w), 256.0 * (1.0 - focal * b.y / w)};
    }
    return out;
}

} // namespace

TEST(Landmarks, All31NamedPointsLieOnTheirParts)
{
    const FaceModel& model = sharedModel();
    const MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    const std::vector<SurfacePoint> points = placeLandmarks(merged);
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

TEST(Landmarks, FrontalViewOrdersTheElevenUserPointsAsTheMappingExpects)
{
    auto p = projectLandmarks(0.0);
    const auto y = [&](const char* n) { return p.at(n).y; };
    const auto x = [&](const char* n) { return p.at(n).x; };
    const char* upper[] = {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE", "CHEEKBONE_LEFT", "CHEEKBONE_RIGHT", "NARE_LEFT", "NARE_RIGHT"};
    const char* middle[] = {"MOUTH_LEFT", "MOUTH_RIGHT", "JAW_OUTER_LEFT", "JAW_OUTER_RIGHT"};
    for (const char* u : upper)
        for (const char* m : middle) EXPECT_LT(y(u), y(m)) << u << " above " << m;
    for (const char* m : middle) EXPECT_LT(y(m), y("CHIN_LOWER")) << m;
    for (const char* inner : {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE", "NARE_LEFT", "NARE_RIGHT"}) {
        EXPECT_LT(x("CHEEKBONE_RIGHT"), x(inner));
        EXPECT_GT(x("CHEEKBONE_LEFT"), x(inner));
    }
    for (const char* eye : {"EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE"})
        for (const char* nare : {"NARE_LEFT", "NARE_RIGHT"}) EXPECT_LT(y(eye), y(nare));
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

TEST(Landmarks, ProfileViewOrdersTheNineUserPointsAsTheMappingExpects)
{
    // Pan +pi/2: the subject's left side towards the camera, the face looking to the image's left.
    auto p = projectLandmarks(1.5707963705062866);
    const auto y = [&](const char* n) { return p.at(n).y; };
    const auto x = [&](const char* n) { return p.at(n).x; };
    const char* top[] = {"EYE_LEFT_OUTER", "SELLION", "NOSE_BRIDGE"};
    for (const char* t : top)
        for (const char* n : {"NOSE_TIP", "NOSE_BASE"}) EXPECT_LT(y(t), y(n)) << t << " above " << n;
    for (const char* n : {"NOSE_TIP", "NOSE_BASE"}) EXPECT_LT(y(n), y("LIP_TIP_UPPER")) << n;
    EXPECT_LT(y("LIP_TIP_UPPER"), y("LIP_TIP_LOWER"));
    for (const char* n : {"CHIN", "THROAT_TOP"}) EXPECT_LT(y("LIP_TIP_LOWER"), y(n)) << n;
    EXPECT_LT(y("SELLION"), y("NOSE_BRIDGE"));
    // The eye's corner is the rightmost of the top three and right of the nose points.
    EXPECT_GT(x("EYE_LEFT_OUTER"), x("SELLION"));
    EXPECT_GT(x("EYE_LEFT_OUTER"), x("NOSE_BRIDGE"));
    EXPECT_GT(x("EYE_LEFT_OUTER"), std::max(x("NOSE_TIP"), x("NOSE_BASE")));
    EXPECT_LT(x("NOSE_TIP"), x("NOSE_BASE"));
    EXPECT_LT(x("CHIN"), x("THROAT_TOP"));
}

TEST(Landmarks, FaceLandmarksLieInTheTextureRegionThatTheFitVaries)
{
    // The fitting library varies texels of columns 32..223 and rows 39..229 of its 256 x 256 texture.
    const FaceModel& model = sharedModel();
    const MeshPart merged = mergedHead(model.mesh, model.mesh.eyeRight.texCoords, model.mesh.eyeLeft.texCoords);
    const int skinFacets = static_cast<int>(model.mesh.skin.triangles.size());
    for (const SurfacePoint& s : placeLandmarks(merged)) {
        if (s.facet >= skinFacets) continue; // the eyes have their own discs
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
