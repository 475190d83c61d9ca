#include "ravelfit/render/MvCameraMesh.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/render/MvAffineCompPostC.h"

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
        const MvVec4f q = V * MvVec4f(p.m[0], p.m[1], p.m[2], 1.0f);
        // Written so that a NaN depth fails as well; there is no clipping, so a vertex behind
        // the camera would project mirrored into the image.
        if (!(q.m[2] < 0.0f))
            mvThrowInternal(mvid::softRenderVertexBehind,
                            "vertex " + std::to_string(i) + " is not in front of the camera");
        lists_.positions[i] = MvVec3f(q.m[0], q.m[1], q.m[2]);
        lists_.depths[i] = -q.m[2];
        MvVec4f r = P * MvVec4f(q.m[0], q.m[1], q.m[2], 1.0f);
        mvCheckInternal(r.m[3] != 0.0f, mvid::softRenderProjectedW);
        r = r / r.m[3];
        projected[i] = toUnitSquare.apply(MvVec2f(r.m[0], r.m[1]));
    }
    mvHashTriangles(projected, mesh.triangles, lists_.hash);

    lists_.cameraNormals.resize(normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i)
        lists_.cameraNormals[i] = turn(V, normals[i]);
}

MvCameraMesh::~MvCameraMesh()
{
    if (borrowed_)
        spareLists() = std::move(lists_);
}
