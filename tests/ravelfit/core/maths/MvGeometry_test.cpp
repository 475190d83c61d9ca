/*
 * Tests the 2-D and 3-D geometry helpers. Point-in-triangle is checked for both windings and for
 * collapsed shapes. Barycentric weights are checked in the safe form, which still gives weights
 * for degenerate triangles, and in the checked form, which reports failure; the sub-area test is
 * tied to the signs of the weights. The remaining tests cover closest points on polylines, which
 * return squared distances, the 64-column UV triangle grid, a similarity fit that must recover a
 * known scale, rotation and shift, quaternion normalisation, bilinear indices and closest points
 * in 3-D.
 */
#include "ravelfit/core/maths/MvClosestPoint3d.h"
#include "ravelfit/core/maths/MvSimilarity.h"
#include "ravelfit/core/maths/MvTriangle2d.h"
#include "ravelfit/core/maths/MvUvTriangleGrid.h"
#include "ravelfit/core/maths/QutGeom.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

namespace {

void expectWeights(const MvBarycentricWeights& w, float w0, float w1, float w2)
{
    // EXPECT_FLOAT_EQ allows a difference of a few units in the last place, not an exact match.
    EXPECT_FLOAT_EQ(w.w0, w0);
    EXPECT_FLOAT_EQ(w.w1, w1);
    EXPECT_FLOAT_EQ(w.w2, w2);
}

void expectNear(const MvVec3d& a, const MvVec3d& b, double tolerance)
{
    // The component index is streamed so a failure shows which axis differs.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << i;
}

} // namespace

TEST(MvGeometry, PointInTriangleForEitherWindingAndDegenerateShapes)
{
    struct Case {
        MvVec2f p0, p1, p2;
        float px, py;
        bool inside;
    };
    const MvVec2f o(0, 0), x4(4, 0), y4(0, 4);
    // The first seven cases use the same triangle, once as o, x4, y4 and once as o, y4, x4, so
    // each winding is covered. A corner and a point on the hypotenuse, such as (2, 2), count as
    // inside.
    const Case cases[] = {
        {o, x4, y4, 1, 1, true},
        {o, x4, y4, 2, 2, true},
        {o, x4, y4, 0, 0, true},
        {o, x4, y4, 3, 3, false},
        {o, y4, x4, 1, 1, true},
        {o, y4, x4, 2, 2, true},
        {o, y4, x4, 3, 3, false},
        // One zero-length edge: the line through (0, 0) and (2, 2).
        {o, o, MvVec2f(2, 2), 1, 1, true},
        {o, o, MvVec2f(2, 2), 3, 3, true},
        {o, o, MvVec2f(2, 2), 1, 0, false},
        // All corners coincide: only the centroid, computed with the float nearest 1/3.
        {o, o, o, 0, 0, true},
        {o, o, o, 0, 1e-3f, false},
        {MvVec2f(1, 1), MvVec2f(1, 1), MvVec2f(1, 1), 1, 1, false},
    };
    // Only the x coordinates of the corners are printed, which is enough to tell the shapes apart.
    for (const Case& c : cases)
        EXPECT_EQ(mvPointInTriangle(c.p0, c.p1, c.p2, c.px, c.py), c.inside)
            << c.p0.m[0] << "," << c.p1.m[0] << "," << c.p2.m[0] << " at " << c.px << "," << c.py;
}

TEST(MvGeometry, BarycentricWeights)
{
    // At (1, 1) in the triangle (0, 0), (4, 0), (0, 4), the weight of each far corner is 1 / 4,
    // which leaves 0.5 for the origin.
    expectWeights(mvBarycentricSafe(MvVec2f(0, 0), MvVec2f(4, 0), MvVec2f(0, 4), 1, 1), 0.5f, 0.25f, 0.25f);
    // Collinear corners: the longest edge is p0 to p1, of length 2, and the point lies halfway
    // along it, so p0 and p1 each get 0.5.
    expectWeights(mvBarycentricSafe(MvVec2f(0, 0), MvVec2f(2, 0), MvVec2f(1, 0), 1, 0), 0.5f, 0.5f, 0);
    // When all corners coincide, the weights are (1, 0, 0) wherever the point is.
    expectWeights(mvBarycentricSafe(MvVec2f(3, 3), MvVec2f(3, 3), MvVec2f(3, 3), 9, 9), 1, 0, 0);
    // Longest edge p1-p2 (rule 2) and p2-p0 (rule 4); the position is a distance ratio.
    expectWeights(mvBarycentricSafe(MvVec2f(1, 0), MvVec2f(0, 0), MvVec2f(4, 0), 2, 0), 0, 0.5f, 0.5f);
    // The longest edge runs from (0, 0) to (4, 0), and the point is at distance 6, so w2 = 6 / 4 =
    // 1.5 and w0 = -0.5, beyond the edge.
    expectWeights(mvBarycentricSafe(MvVec2f(0, 0), MvVec2f(1, 0), MvVec2f(4, 0), 6, 0), -0.5f, 0, 1.5f);

    MvBarycentricWeights w;
    EXPECT_TRUE(mvBarycentric(MvVec2f(4, 0), MvVec2f(0, 0), MvVec2f(4, 0), MvVec2f(0, 4), w));
    expectWeights(w, 0, 1, 0);
    EXPECT_TRUE(mvBarycentric(MvVec2f(-1, 1), MvVec2f(0, 0), MvVec2f(4, 0), MvVec2f(0, 4), w));
    EXPECT_LT(w.w1, 0.0f);
    // These sentinel values show that a failed call leaves the output untouched.
    w = {7, 8, 9};
    EXPECT_FALSE(mvBarycentric(MvVec2f(1, 0), MvVec2f(0, 0), MvVec2f(2, 0), MvVec2f(1, 0), w));
    expectWeights(w, 7, 8, 9);

    // Certainly outside only where a weight comes out below 0, for either winding; a point on
    // an edge or a hair outside it, whose weight may round to -0, is left to the weights.
    const float hair = 1e-30f;
    struct Case {
        MvVec2f P;
        bool outside;
    };
    for (const Case& c : {Case{MvVec2f(1, 1), false}, Case{MvVec2f(2, 0), false}, Case{MvVec2f(0, 0), false},
                          Case{MvVec2f(-1, 1), true}, Case{MvVec2f(3, 3), true}, Case{MvVec2f(2, -hair), false}}) {
        for (const bool flipped : {false, true}) {
            // Swapping p1 and p2 reverses the winding while keeping the triangle the same.
            const MvVec2f p1 = flipped ? MvVec2f(0, 4) : MvVec2f(4, 0), p2 = flipped ? MvVec2f(4, 0) : MvVec2f(0, 4);
            const MvSubAreas areas = mvSubAreas(c.P, MvVec2f(0, 0), p1, p2);
            const MvBarycentricWeights weights = mvWeightsOf(areas);
            EXPECT_EQ(mvOutsideForCertain(areas), c.outside) << c.P.m[0] << ", " << c.P.m[1] << " flipped " << flipped;
            // Consistency check: when a point is certainly outside, the weights derived from the
            // same sub-areas must include a negative one.
            if (mvOutsideForCertain(areas)) {
                EXPECT_TRUE(weights.w0 < 0.0f || weights.w1 < 0.0f || weights.w2 < 0.0f);
            }
        }
    }
}

TEST(MvGeometry, ClosestPointOnPolyline)
{
    const std::vector<MvVec2f> line = {MvVec2f(0, 0), MvVec2f(10, 0)};
    struct Case {
        MvVec2f q, r;
        float distance;
    };
    // The returned value is the squared distance: 3² = 9, 2² + 1² = 5 and 2² = 4.
    const Case cases[] = {
        {MvVec2f(4, 3), MvVec2f(4, 0), 9}, {MvVec2f(-2, 1), MvVec2f(0, 0), 5}, {MvVec2f(12, 0), MvVec2f(10, 0), 4}};
    for (const Case& c : cases) {
        MvVec2f r;
        EXPECT_EQ(qutClosestPointOnPolyline(line, c.q, r), c.distance);
        EXPECT_EQ(r.m[0], c.r.m[0]);
        EXPECT_EQ(r.m[1], c.r.m[1]);
    }
    MvVec2f r;
    const std::vector<MvVec2f> corner = {MvVec2f(0, 0), MvVec2f(10, 0), MvVec2f(10, 10)};
    // (5, 5) lies at squared distance 25 from both segments, and the point returned is (5, 0) on
    // the first segment.
    EXPECT_EQ(qutClosestPointOnPolyline(corner, MvVec2f(5, 5), r), 25.0f);
    EXPECT_EQ(r.m[0], 5.0f);
    EXPECT_EQ(r.m[1], 0.0f);
    // A one-point polyline measures the distance to that point.
    EXPECT_EQ(qutClosestPointOnPolyline({MvVec2f(1, 2)}, MvVec2f(1, 3), r), 1.0f);
    expectAssertion([&] { qutClosestPointOnPolyline({}, MvVec2f(0, 0), r); }, mvid::polylineEmpty);
}

TEST(MvGeometry, UvTriangleGridListsCandidatesByBox)
{
    const std::vector<MvVec2f> uvs = {MvVec2f(0.01f, 0.01f),  MvVec2f(0.02f, 0.015f), MvVec2f(0.015f, 0.03f),
                                      MvVec2f(1.0f, 0.5f),    MvVec2f(-0.5f, 0.5f),   MvVec2f(0.5f, 0.5f),
                                      MvVec2f(0.501f, 0.501f)};
    // Triangles 0 and 3 are identical. Triangle 2 repeats index 5, so its corners span only two
    // points.
    const std::vector<MvTriIndices> triangles = {MvTriIndices(0u, 1u, 2u), MvTriIndices(3u, 4u, 5u),
                                                 MvTriIndices(5u, 6u, 5u), MvTriIndices(0u, 1u, 2u)};
    const MvUvTriangleGrid grid = mvUvTriangleGrid(uvs, triangles);
    for (unsigned cell : {0u, 1u, 64u, 65u})
        EXPECT_EQ(grid.cells[cell], (std::vector<std::uint32_t>{0, 3})) << cell;
    EXPECT_TRUE(grid.cells[2].empty());
    // u = 1.0 falls into column 63, u = -0.5 into column 0: the whole row 32.
    for (unsigned column : {0u, 31u, 63u})
        EXPECT_EQ(grid.cell(32, column).front(), 1u) << column;
    // Triangle 1 spans the whole of row 32, and triangle 2 lies at about (0.5, 0.5), so this cell
    // lists both in index order.
    EXPECT_EQ(grid.cell(32, 32), (std::vector<std::uint32_t>{1, 2}));

    const std::vector<MvVec3f> corners = {MvVec3f(-1, -1, 0), MvVec3f(-0.99f, -1, 0), MvVec3f(-1, -0.99f, 0)};
    const MvUvTriangleGrid projected =
        mvUvTriangleGridProjected({MvTriIndices(0u, 1u, 2u)}, corners, MvMat4f::identity());
    // The three corners are 0.01 apart near (-1, -1), and under the identity matrix they occupy
    // only the first cell.
    EXPECT_EQ(projected.cell(0, 0), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(projected.cell(1, 1).empty());
}

TEST(MvGeometry, HornSimilarityFitRoundTrip)
{
    const std::vector<MvVec3d> domain = {MvVec3d(0, 0, 0), MvVec3d(1, 0, 0), MvVec3d(0, 2, 0), MvVec3d(0.5, 0.5, 3)};
    // Doubled, turned by 90 degrees about z ((x, y) -> (-y, x)) and moved by (1, 2, 3).
    std::vector<MvVec3d> range;
    for (const MvVec3d& p : domain)
        range.push_back(MvVec3d(-2 * p.m[1] + 1, 2 * p.m[0] + 2, 2 * p.m[2] + 3));
    const MvSimilarity fit = mvSimilarityFit(domain, range);
    EXPECT_NEAR(fit.scale, 2.0, 1e-12);
    expectNear(fit.trans, MvVec3d(1, 2, 3), 1e-12);
    const MvMat3d R = mvQuatToMatrix(fit.rot);
    // Row-major rotation that sends (x, y) to (-y, x).
    const double turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_NEAR(R.m[i], turn[i], 1e-12) << i;
    for (std::size_t i = 0; i < domain.size(); ++i)
        expectNear(fit.apply(domain[i]), range[i], 1e-12);

    expectInternalError(
        [&] {
            // Two point pairs are too few for the fit.
            mvSimilarityFit({domain[0], domain[1]}, {range[0], range[1]});
        },
        mvid::similarityFewPoints);
    expectInternalError([&] { mvSimilarityFit({domain[0], domain[1], domain[2]}, range); }, mvid::similarityCounts);
    const std::vector<MvVec3d> collapsed(4, MvVec3d(1, 1, 1));
    // Every range point is equal, so the range has no spread to give a scale.
    expectInternalError([&] { mvSimilarityFit(domain, collapsed); }, mvid::similarityScale);
}

TEST(MvGeometry, QuaternionsAndBilinearIndices)
{
    const MvQuaternion q(2, 0, 0, 0);
    // The constructor normalises, so (2, 0, 0, 0) becomes a unit w.
    EXPECT_EQ(q.w(), 1.0);
    EXPECT_EQ(q.x(), 0.0);
    expectInternalError([] { MvQuaternion(0, 0, 0, 0); }, mvid::quaternionZero);

    const MvBilinearIndices inner = mvBilinearIndices(2.25f, 0, 3);
    EXPECT_EQ(inner.i0, 2);
    EXPECT_EQ(inner.i1, 3);
    // Position 2.25 lies between indices 2 and 3, and the weight of the lower index is 1 - 0.25.
    EXPECT_EQ(inner.w0, 0.75f);
    EXPECT_EQ(inner.w1, 0.25f);
    const MvBilinearIndices edge = mvBilinearIndices(3.5f, 0, 3);
    // Past index 3, both indices clamp to 3, while the weights still come from the fraction 0.5.
    EXPECT_EQ(edge.i0, 3);
    EXPECT_EQ(edge.i1, 3);
    EXPECT_EQ(edge.w0, 0.5f);
}

TEST(MvGeometry, ClosestPoints3d)
{
    // The segment crosses x = 0, so the nearest point is on its interior. In the next case the
    // whole segment lies at x ≥ 2, so the nearest point is its end (2, 1, 0), and it is matched
    // exactly.
    expectNear(mvClosestPointOnSegmentToOrigin(MvVec3d(-1, 1, 0), MvVec3d(1, 1, 0)), MvVec3d(0, 1, 0), 0);
    expectNear(mvClosestPointOnSegmentToOrigin(MvVec3d(2, 1, 0), MvVec3d(3, 1, 0)), MvVec3d(2, 1, 0), 0);
    // Offsets from Q to the triangle z = 1 over the unit corner: above it, and beside it.
    const MvVec3d v0(0, 0, 1), v1(1, 0, 1), v2(0, 1, 1);
    expectNear(mvClosestPointOnTriangle(MvVec3d(0.2, 0.2, 0), v0, v1, v2), MvVec3d(0, 0, 1), 1e-15);
    // Q lies in the triangle's plane beside the edge x = 0. The nearest point is (0, 0.5, 1), so
    // the offset is (1, 0, 0).
    expectNear(mvClosestPointOnTriangle(MvVec3d(-1, 0.5, 1), v0, v1, v2), MvVec3d(1, 0, 0), 1e-15);
    // Q lies past the hypotenuse. The nearest point is (0.5, 0.5, 1), so the offset is (-0.5,
    // -0.5, 0).
    expectNear(mvClosestPointOnTriangle(MvVec3d(1, 1, 1), v0, v1, v2), MvVec3d(-0.5, -0.5, 0), 1e-15);
}
