#include "ravelfit/render/MvCameraMesh.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/render/MvAffineCompPostC.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <xmmintrin.h>

namespace {

// A 4 x 4 matrix by columns, lane i of column j holding M(i, j): every lane of a product below
// does the operations of the scalar sum of its row in the same order, so its element is that
// sum bit for bit, four rows for the price of one.
struct MatrixColumns {
    __m128 c[4];

    explicit MatrixColumns(const MvMat4f& M)
    {
        for (unsigned j = 0; j < 4; ++j)
            c[j] = _mm_setr_ps(M(0, j), M(1, j), M(2, j), M(3, j));
    }
};

__m128 times(__m128 column, float v)
{
    return _mm_mul_ps(column, _mm_set1_ps(v));
}

// M times (x, y, z, 1), summed as the matrix product sums it: from 0, in column order.
__m128 timesPoint(const MatrixColumns& M, float x, float y, float z)
{
    const __m128 sum = _mm_add_ps(_mm_setzero_ps(), times(M.c[0], x));
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(sum, times(M.c[1], y)), times(M.c[2], z)), times(M.c[3], 1.0f));
}

// The upper-left 3 x 3 of M times n, each row summed as (M(i, 0) n0 + M(i, 1) n1) + M(i, 2) n2.
MvVec3f turn(const MatrixColumns& M, const MvVec3f& n)
{
    const __m128 sum = _mm_add_ps(_mm_add_ps(times(M.c[0], n.m[0]), times(M.c[1], n.m[1])), times(M.c[2], n.m[2]));
    alignas(16) float out[4];
    _mm_store_ps(out, sum);
    return MvVec3f(out[0], out[1], out[2]);
}

// Depth bands of the triangles' nearest corners. Only the bands' order matters, not their
// width: a finer split only ends a lookup a little sooner.
const std::uint32_t depthBandCount = 1024;

// An interpolated depth is a sum of corner depths times weights of float rounding, each at
// least 0 and together at least 1 - 2^-21: it lies above the nearest corner's depth times
// (1 - 2^-20). The floors take a wider margin still.
const float depthFloorFactor = 1.0f - 0x1p-16f;

// Whether no point of the triangle can lie in the unit image square: all its corners lie beyond
// one of the square's sides. A corner that is not a number beyond no side keeps the triangle,
// as the hash would.
bool besideImage(const MvVec2f& a, const MvVec2f& b, const MvVec2f& c)
{
    const auto allBelow = [&](unsigned axis, float limit) {
        return a.m[axis] < limit && b.m[axis] < limit && c.m[axis] < limit;
    };
    const auto allAbove = [&](unsigned axis, float limit) {
        return a.m[axis] > limit && b.m[axis] > limit && c.m[axis] > limit;
    };
    return allBelow(0, 0.0f) || allAbove(0, 1.0f) || allBelow(1, 0.0f) || allAbove(1, 1.0f);
}

// Orders the triangles for the hash's cells by the depth band of their nearest corner and
// gives each the floor of its band: the least nearest-corner depth of the band. The band of a
// depth grows with the depth (each rounding step keeps the order), so floors grow along the
// order, and a triangle's floor lies below every point of it. Triangles beside the image are
// left out of the order, the bands and the floors: no sample can reach them, and they are about
// half of a face's mesh. Depths are above 0 and not NaN (the projection checks them); an
// infinite one falls into the last band.
void orderNearestFirst(const std::vector<MvTriIndices>& triangles, MvCameraMeshLists& lists)
{
    const std::vector<float>& depths = lists.depths;
    const std::vector<MvVec2f>& projected = lists.projected;
    std::vector<float>& floors = lists.depthFloors;
    std::vector<std::uint32_t>& seen = lists.seen;
    floors.resize(triangles.size());
    seen.clear();
    float lo = FLT_MAX, hi = 0.0f;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const MvTriIndices& c = triangles[t];
        if (besideImage(projected[c.m[0]], projected[c.m[1]], projected[c.m[2]]))
            continue;
        seen.push_back(std::uint32_t(t));
        floors[t] = std::min(std::min(depths[c.m[0]], depths[c.m[1]]), depths[c.m[2]]);
        lo = std::min(lo, floors[t]);
        hi = std::max(hi, floors[t]);
    }
    const float scale = hi > lo && std::isfinite(hi - lo) ? float(depthBandCount) / (hi - lo) : 0.0f;

    std::vector<std::uint32_t> start(depthBandCount + 1, 0);
    std::vector<float> bandFloor(depthBandCount, FLT_MAX);
    lists.bands.resize(seen.size());
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const std::uint32_t t = seen[k];
        const float at = (floors[t] - lo) * scale;
        const std::uint32_t band = at < float(depthBandCount) ? std::uint32_t(at) : depthBandCount - 1;
        lists.bands[k] = band;
        ++start[band + 1];
        bandFloor[band] = std::min(bandFloor[band], floors[t]);
    }
    for (std::uint32_t band = 1; band <= depthBandCount; ++band)
        start[band] += start[band - 1];
    lists.nearOrder.resize(seen.size());
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const std::uint32_t t = seen[k], band = lists.bands[k];
        lists.nearOrder[start[band]++] = t;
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
    const MatrixColumns toCamera(V), toClip(P);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const MvVec3f& p = vertices[i];
        alignas(16) float camera[4];
        _mm_store_ps(camera, timesPoint(toCamera, p.m[0], p.m[1], p.m[2]));
        const MvVec3f q(camera[0], camera[1], camera[2]);
        // Written so that a NaN depth fails as well; there is no clipping, so a vertex behind
        // the camera would project mirrored into the image.
        if (!(q.m[2] < 0.0f))
            mvThrowInternal(mvid::softRenderVertexBehind,
                            "vertex " + std::to_string(i) + " is not in front of the camera");
        lists_.positions[i] = q;
        lists_.depths[i] = -q.m[2];
        alignas(16) float r[4];
        _mm_store_ps(r, timesPoint(toClip, q.m[0], q.m[1], q.m[2]));
        mvCheckInternal(r[3] != 0.0f, mvid::softRenderProjectedW);
        const MvVec2f clip(r[0] / r[3], r[1] / r[3]);
        projected[i] = toUnitSquare.apply(clip);
    }
    orderNearestFirst(mesh.triangles, lists_);
    mvHashTriangles(projected, mesh.triangles, lists_.nearOrder, MvMat2f(0.0f, 1.0f, 0.0f, 1.0f), lists_.hash);

    lists_.cameraNormals.resize(normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i)
        lists_.cameraNormals[i] = turn(toCamera, normals[i]);
}

MvCameraMesh::~MvCameraMesh()
{
    if (borrowed_)
        spareLists() = std::move(lists_);
}
