#pragma once
// The skin over the ears, on a grid finer than the skin grid's. A ray from the skin grid's centre through an
// ear that stands free of the head would cross the skin three times, so where the rim stands free the
// vertices are found along the grid row's section of the skin instead, which runs from the ear's front
// round its rim, back through the gap behind it and out over the head again. The left ear is built and
// the right one mirrors it.
#include "HeadMesh.h"
#include "RayGrid.h"

#include <vector>

namespace modelgen {

// What the ear's mesh needs of the skin grid around it.
class SkinGrid {
public:
    virtual int gridVertex(int row, int column) const = 0;
    // At a column of the grid or between two.
    virtual GridParam gridParam(int row, double column) const = 0;
    virtual double rowElevation(int row) const = 0;
    virtual int addVertex(const Vec3& p, const GridParam& g) = 0;
    // Moves a vertex of the grid itself.
    virtual void moveVertex(int vertex, const Vec3& p) = 0;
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
    // Places the grid's vertices inside both blocks and adds the finer ones between them.
    void addVertices(SkinGrid& grid);
    void addTriangles(SkinGrid& grid);
    // Pairs each ear's extra vertices with the other ear's.
    void addMirrorPairs(std::vector<int>& mirror) const;
    // The vertices that addVertices found along a row's section. Relaxing the grid must leave them be: they
    // are already spread evenly along their rows, and a slide along the skin would pull them across the rim.
    const std::vector<int>& traced() const { return traced_; }

private:
    // Each column of the grid over an ear is split in kSplit: the columns there are 6 mm apart, wider than
    // the ear's ridges, while the rows are 2 mm apart.
    static constexpr int kSplit = 5;
    // The grid's columns at the front of the block whose rays see the skin whole: over the canal, which
    // sinks along the rays, the rays still find the vertices. Behind them the rows follow their sections
    // wherever a section folds back; one column fewer lets the canal's walls fold the rows, one more
    // starts the sections too close to the gap at the top of the ear.
    static constexpr int kRayColumns = 4;

    int width() const { return (left_.j1 - left_.j0) * kSplit + 1; }
    // Vertex at a row of the block and a fine column counted from the left ear's front, in either ear.
    int vertex(const SkinGrid& grid, bool right, int row, int fine) const;

    EarCells left_;
    int columns_;
    // Extra vertices by row and fine column of each ear, -1 where the grid's own vertex stands.
    std::vector<int> extra_[2];
    std::vector<int> traced_;
};

} // namespace modelgen
