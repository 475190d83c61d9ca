#pragma once
// Questions about a surface's mesh as a whole: which facet, point and vertex lie under a screen
// position, which edges form its open boundary (its seams), and a sphere mesh for markers.

#include "plastiq/face/Surface.h"

#include <array>
#include <vector>

// What a pick needs of the 3D view: the viewport's size and its two matrices as OpenGL hands
// them out (columns first). The view reads them with its context current.
struct QanPickView {
    int viewportWidth = 0;
    int viewportHeight = 0;
    float projection[16] = {};
    float modelView[16] = {};
};

struct QanSurfacePick {
    int32_t facet = -1;
    std::array<float, 3> weights{}; // of the facet's corners, in facetCorners order
    QanVec3f point{};               // the picked point projected: NDC x, y and depth
    std::array<QanVec3f, 3> corners{};
};

using QanPoint2 = std::array<float, 2>;

// Inside (or on an edge of) the triangle; degenerate triangles use the tolerance t.
bool qanPointInTriangle2d(const QanPoint2& p, const std::array<QanPoint2, 3>& triangle, float t);
// (1 - r - s, r, s); a degenerate triangle falls back to its longest edge.
std::array<float, 3> qanBarycentric2d(const QanPoint2& p, const std::array<QanPoint2, 3>& triangle);

class QanSurfTopologyC : public virtual QanSurfaceC {
public:
    bool pickSurfacePoint(int x, int y, const QanPickView& view, QanSurfacePick& pick) const;
    // The corner of the picked facet nearest to the picked point on screen; -1 when nothing is hit.
    int pickVertex(int x, int y, const QanPickView& view) const;
    // m: projection x model-view, rows first. The nearest facet (by projected depth) under (x, y).
    bool pickFacet(float x, float y, const float m[16], int32_t& facet, std::array<float, 3>& weights,
                   float& depth) const;

    // Rebuilds the seams; returns their number (0 for a closed mesh).
    int findSeams();
    bool seam(std::vector<int32_t>& vertices, int i) const;
    int seamCount() const { return int(seams_.size()); }
    // Marks the vertices of seam i (the previous marks are dropped).
    void markSeam(unsigned i);
    // A sphere of `radius` by `levels` subdivisions of a tetrahedron, built into an empty surface.
    void makeSphere(float radius, unsigned levels);

private:
    void scaleToRadius(float radius);
    void subdivide();

    std::vector<std::vector<int32_t>> seams_;
};
