// The mesh as a whole: closed, sized for the program and the fitting library, unfolded, mirror-symmetric and
// in an adult's proportions.
#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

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
