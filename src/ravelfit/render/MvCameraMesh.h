#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/render/MvRenderMesh.h"
#include "ravelfit/render/MvTriangleHash.h"

#include <cfloat>
#include <cmath>
#include <vector>

// What the ray caster finds under a point of the image: position and normal in camera
// coordinates and the texture coordinate, all interpolated linearly in the image plane with the
// hit's barycentric weights (no perspective correction). The normal has unit length, or is
// zero where the interpolated normals cancel.
struct MvSurfaceSample {
    MvVec3f position;
    MvVec3f normal;
    MvVec2f uv;
};

// The lists a camera mesh computes. Each thread keeps those of its last finished camera mesh
// and hands them to its next: under Wine the first touch of freshly allocated pages costs more
// than a small render itself, and the lists keep their sizes from one render to the next.
struct MvCameraMeshLists {
    // Its cells list the triangles nearest first (see depthFloors).
    MvTriangleHash hash;
    std::vector<MvVec2f> projected;     // per vertex: on the unit image square
    std::vector<float> depths;          // per vertex: its distance in front of the camera
    std::vector<MvVec3f> positions;     // per vertex: camera coordinates
    std::vector<MvVec3f> cameraNormals; // per vertex: turned by V's upper-left 3 x 3
    // Per triangle not beside the image: a little less than the least corner depth of its depth
    // band or any later band, so no point of it, nor of any triangle listed after it in a cell,
    // lies nearer.
    std::vector<float> depthFloors;
    // The order of the hash's cells: the triangles not beside the image by depth band of their
    // nearest corner, each band in ascending order; and, used while ordering, those triangles in
    // ascending order and their bands.
    std::vector<std::uint32_t> nearOrder;
    std::vector<std::uint32_t> seen;
    std::vector<std::uint32_t> bands;
};

// A mesh seen from one camera: every vertex transformed into camera coordinates and projected
// onto the unit image square (x right, y down) once, and the projected triangles hashed. Built
// once per render; afterwards it is only read, so one thread may query it per sample without
// locks or allocation. The mesh lists are borrowed and must outlive it.
class MvCameraMesh {
public:
    // V takes model points to camera coordinates (the camera looking along -z), P camera
    // coordinates to clip coordinates. Every vertex must lie in front of the camera (internal
    // error otherwise, also when hidden), and the lists must match: one normal per vertex,
    // one texture triangle per triangle.
    MvCameraMesh(const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh, const std::vector<MvVec3f>& vertices,
                 const MvMat4f& V, const MvMat4f& P);
    // Empty until project, with lists of its own: for an owner that keeps the mesh from render
    // to render. It never touches the thread's spare lists, so it may outlive them when the thread
    // releases its scratch.
    MvCameraMesh();
    // Projects and hashes anew, as the constructor does, reusing this mesh's lists.
    void project(const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh, const std::vector<MvVec3f>& vertices,
                 const MvMat4f& V, const MvMat4f& P);
    ~MvCameraMesh();
    MvCameraMesh(const MvCameraMesh&) = delete;
    MvCameraMesh& operator=(const MvCameraMesh&) = delete;

    // The nearest surface point under (x, y) of the unit image square, whichever way its
    // triangle faces; false where no triangle covers the point. Only points of the unit square
    // are answered: beyond it the hash leaves triangles out. Of hits at equal depth the
    // one of the lowest triangle index wins. The cells list near triangles first, so the
    // lookup ends at the first triangle whose depth floor lies beyond the nearest hit so far:
    // most points are tested against the front layer of the mesh alone.
    bool nearest(float x, float y, MvSurfaceSample& out) const
    {
        MvTriangleHit best{};
        bool found = false;
        float bestDepth = FLT_MAX;
        const float* const floors = lists_.depthFloors.data();
        mvForEachTriangleHitWhile(
            lists_.hash, x, y, [&](std::uint32_t t) { return !(floors[t] > bestDepth); },
            [&](const MvTriangleHit& hit) {
                const float depth =
                    hit.wa * lists_.depths[hit.a] + hit.wb * lists_.depths[hit.b] + hit.wc * lists_.depths[hit.c];
                if (depth < bestDepth || (found && depth == bestDepth && hit.triangle < best.triangle)) {
                    bestDepth = depth;
                    best = hit;
                    found = true;
                }
            });
        if (found)
            interpolate(best, out);
        return found;
    }

    const std::vector<MvVec2f>& projectedPoints() const { return lists_.projected; }

private:
    void interpolate(const MvTriangleHit& hit, MvSurfaceSample& out) const
    {
        const std::vector<MvVec3f>& positions = lists_.positions;
        const std::vector<MvVec3f>& normals = lists_.cameraNormals;
        out.position = positions[hit.a] * hit.wa + positions[hit.b] * hit.wb + positions[hit.c] * hit.wc;
        const MvVec3f n = normals[hit.a] * hit.wa + normals[hit.b] * hit.wb + normals[hit.c] * hit.wc;
        const float length = std::sqrt(n.mag2());
        out.normal = length > 0.0f ? n / length : MvVec3f();
        const MvTriIndices& t = (*textureTriangles_)[hit.triangle];
        const std::vector<MvVec2f>& uvs = *textureCoordinates_;
        out.uv = uvs[t.m[0]] * hit.wa + uvs[t.m[1]] * hit.wb + uvs[t.m[2]] * hit.wc;
    }

    const std::vector<MvTriIndices>* textureTriangles_ = nullptr;
    const std::vector<MvVec2f>* textureCoordinates_ = nullptr;
    MvCameraMeshLists lists_;
    // The lists came from the thread's spare ones and go back there.
    bool borrowed_ = false;
};
