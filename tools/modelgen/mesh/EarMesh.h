#pragma once
// The skin over the ears. A ray from the skin grid's centre through an ear that stands free of the head
// would cross the skin three times, and the rim runs along the grid's rows at the ear's top and bottom, so
// neither the grid's rays nor its rows can follow it round. The skin in a rectangle of the grid's cells
// round each ear is laid instead along sections that fan out from the canal: each runs from the canal's
// floor out over the bowl, across the rim, back down the ear's back, through the gap behind it and out over
// the head to the rectangle's border, where a strip zips it to the grid. The left ear is built and the
// right one mirrors it.
#include "HeadMesh.h"
#include "RayGrid.h"

#include <map>
#include <utility>
#include <vector>

namespace modelgen {

// What the ear's mesh needs of the skin grid around it.
class SkinGrid {
public:
    virtual int gridVertex(int row, int column) const = 0;
    virtual GridParam gridParam(int row, double column) const = 0;
    virtual int addVertex(const Vec3& p, const GridParam& g) = 0;
    virtual const std::vector<Vec3>& positions() const = 0;
    // Adds the triangle as it stands, its texture corners those of its vertices.
    virtual void addTriangle(const Triangle& t) = 0;

protected:
    ~SkinGrid() = default;
};

// Rows i0..i1 and columns j0..j1 of the skin grid round an ear, as whole cells.
struct EarCells {
    int i0, i1, j0, j1;
};

class EarMesh {
public:
    // `left` is the left ear's block; the right ear's block mirrors it in a grid of `columns` columns.
    EarMesh(const EarCells& left, int columns);

    // Whether the cell with top left corner (row, column) belongs to an ear's mesh.
    bool holds(int row, int column) const;
    // Whether the grid point (row, column) lies inside an ear's block, where the ear's own vertices stand
    // instead.
    bool replaces(int row, int column) const;
    // Adds both ears' vertices; the grid's vertices on the blocks' borders must exist.
    void addVertices(SkinGrid& grid);
    void addTriangles(SkinGrid& grid);
    // Pairs each ear's vertices with the other ear's.
    void addMirrorPairs(std::vector<int>& mirror) const;
    // The ears' own vertices and their blocks' borders. Relaxing the grid must leave them be: the ears' are
    // already spread evenly along their sections, and a slide along the skin would pull them across the rim;
    // a border that slid away from the rings would stretch the strip between them, and its texels, over the
    // skin behind the ear.
    const std::vector<int>& placed() const { return placed_; }

private:
    // The grid points (row, column) on the left block's border.
    std::vector<std::pair<int, int>> border() const;
    // The right ear's vertex for a vertex of the left ear's mesh.
    int rightOf(int left) const;

    EarCells left_;
    int columns_;
    int firstLeft_ = 0, firstRight_ = 0, count_ = 0; // each ear's own vertices, in the same order
    std::map<int, int> rightBorder_;                 // the left block's border vertices to the right one's
    std::vector<Triangle> leftTriangles_;            // wound out of the head
    std::vector<int> placed_;
};

} // namespace modelgen
