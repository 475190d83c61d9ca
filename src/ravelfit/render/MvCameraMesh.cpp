#include "ravelfit/render/MvCameraMesh.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/render/MvAffineCompPostC.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

// The upper-left 3 x 3 of M times n.
MvVec3f turn(const MvMat4f& M, const MvVec3f& n)
{
    MvVec3f out;
    for (unsigned i = 0; i < 3; ++i)
        out.m[i] = (M(i, 0) * n.m[0] + M(i, 1) * n.m[1]) + M(i, 2) * n.m[2];
    return out;
}

// Row i of M times (x, y, z, 1), summed as the matrix product sums it (from 0, in column order),
// so the result is that product's element bit for bit; a projection needs only three rows of
// each of its two products, and the general product would compute all four of both.
float rowTimesPoint(const MvMat4f& M, unsigned i, float x, float y, float z)
{
    return (((0.0f + M(i, 0) * x) + M(i, 1) * y) + M(i, 2) * z) + M(i, 3) * 1.0f;
}

// Depth bands of the triangles' nearest corners. Only the bands' order matters, not their
// width: a finer split only ends a lookup a little sooner.
const std::uint32_t depthBandCount = 1024;

// An interpolated depth is a sum of corner depths times weights of float rounding, each at
// least 0 and together at least 1 - 2^-21: it lies above the nearest corner's depth times
// (1 - 2^-20). The floors take a wider margin still.
const float depthFloorFactor = 1.0f - 0x1p-16f;

// Orders the triangles for the hash's cells by the depth band of their nearest corner and
// gives each the floor of its band: the least nearest-corner depth of the band. The band of a
// depth grows with the depth (each rounding step keeps the order), so floors grow along the
// order, and a triangle's floor lies below every point of it. Depths are above 0 and not NaN
// (the projection checks them); an infinite one falls into the last band.
void orderNearestFirst(const std::vector<MvTriIndices>& triangles, MvCameraMeshLists& lists)
{
    const std::vector<float>& depths = lists.depths;
    std::vector<float>& floors = lists.depthFloors;
    floors.resize(triangles.size());
    float lo = FLT_MAX, hi = 0.0f;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const MvTriIndices& c = triangles[t];
        floors[t] = std::min(std::min(depths[c.m[0]], depths[c.m[1]]), depths[c.m[2]]);
        lo = std::min(lo, floors[t]);
        hi = std::max(hi, floors[t]);
    }
    const float scale = hi > lo && std::isfinite(hi - lo) ? float(depthBandCount) / (hi - lo) : 0.0f;

    std::vector<std::uint32_t> start(depthBandCount + 1, 0);
    std::vector<float> bandFloor(depthBandCount, FLT_MAX);
    lists.bands.resize(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const float at = (floors[t] - lo) * scale;
        const std::uint32_t band = at < float(depthBandCount) ? std::uint32_t(at) : depthBandCount - 1;
        lists.bands[t] = band;
        ++start[band + 1];
        bandFloor[band] = std::min(bandFloor[band], floors[t]);
    }
    for (std::uint32_t band = 1; band <= depthBandCount; ++band)
        start[band] += start[band - 1];
    lists.nearOrder.resize(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const std::uint32_t band = lists.bands[t];
        lists.nearOrder[start[band]++] = std::uint32_t(t);
        floors[t] = bandFloor[band] * depthFloorFactor;
    }
}

// The lists of this thread's last finished camera mesh (MvThreadScratch.h); nothing else ever
// reads them.
MvCameraMeshLists& spareLists()
{
    return mvThreadScratch<MvCameraMeshLists>();
}

} // namespace

MvCameraMesh::MvCameraMesh(const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh,
                           const std::vector<MvVec3f>& vertices, const MvMat4f& V, const MvMat4f& P)
    : lists_(std::move(spareLists())), borrowed_(true)
{
    project(normals, mesh, vertices, V, P);
}

MvCameraMesh::MvCameraMesh() = default;

void MvCameraMesh::project(const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh,
                           const std::vector<MvVec3f>& vertices, const MvMat4f& V, const MvMat4f& P)
{
    textureTriangles_ = &mesh.textureTriangles;
    textureCoordinates_ = &mesh.textureCoordinates;
    // Without these the per-sample lookups would read beyond the lists.
    mvCheckInternal(normals.size() == vertices.size() && mesh.textureTriangles.size() == mesh.triangles.size(),
                    mvid::softRenderMeshLists);

    const MvAffineCompPostC toUnitSquare = mvClipToUnitSquare();
    std::vector<MvVec2f>& projected = lists_.projected;
    projected.resize(vertices.size());
    lists_.depths.resize(vertices.size());
    lists_.positions.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const MvVec3f& p = vertices[i];
        const MvVec3f q(rowTimesPoint(V, 0, p.m[0], p.m[1], p.m[2]), rowTimesPoint(V, 1, p.m[0], p.m[1], p.m[2]),
                        rowTimesPoint(V, 2, p.m[0], p.m[1], p.m[2]));
        // Written so that a NaN depth fails as well; there is no clipping, so a vertex behind
        // the camera would project mirrored into the image.
        if (!(q.m[2] < 0.0f))
            mvThrowInternal(mvid::softRenderVertexBehind,
                            "vertex " + std::to_string(i) + " is not in front of the camera");
        lists_.positions[i] = q;
        lists_.depths[i] = -q.m[2];
        const float w = rowTimesPoint(P, 3, q.m[0], q.m[1], q.m[2]);
        mvCheckInternal(w != 0.0f, mvid::softRenderProjectedW);
        const MvVec2f clip(rowTimesPoint(P, 0, q.m[0], q.m[1], q.m[2]) / w,
                           rowTimesPoint(P, 1, q.m[0], q.m[1], q.m[2]) / w);
        projected[i] = toUnitSquare.apply(clip);
    }
    orderNearestFirst(mesh.triangles, lists_);
    mvHashTriangles(projected, mesh.triangles, lists_.nearOrder, MvMat2f(0.0f, 1.0f, 0.0f, 1.0f), lists_.hash);

    lists_.cameraNormals.resize(normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i)
        lists_.cameraNormals[i] = turn(V, normals[i]);
}

MvCameraMesh::~MvCameraMesh()
{
    if (borrowed_)
        spareLists() = std::move(lists_);
}
