#pragma once
// The skin grid's layout: its columns round the head and rows from the crown to the neck's cut, the rows near
// the poles and the bands that keep fewer points, and the blocks of cells round the eyes and ears whose skin
// other meshes lay.
#include "EarMesh.h"
#include "RayGrid.h"

#include <algorithm>
#include <array>
#include <vector>

namespace modelgen {

constexpr int kColumns = 104;    // even, so that column kColumns / 2 runs down the middle of the face
constexpr int kRows = kGridRows; // row intervals from the crown to the bottom of the neck
// Rows next to a pole that keep only every `stride`-th column, from the pole to the row before `fullRow`,
// which keeps all of them.
struct PoleCap {
    int pole;
    int fullRow;
    int stride;
    int sparseRow() const { return fullRow + (pole > fullRow ? 1 : -1); } // the one next to the full row
    bool skips(int i, int j) const
    {
        return i > std::min(pole, fullRow) && i < std::max(pole, fullRow) && j % stride != 0;
    }
};
// Round the crown the columns converge. The crown lies high above the vertex mean, and what it no longer
// takes pays for the neck's split rows; so do the rows on the flat cut under the neck below its first,
// where every fourth column changes neither the shape nor its shading.
constexpr int kCrownRows = 6;
constexpr int kCutRows = 3; // the rows on the cut, which NeckRows spreads over it
inline constexpr PoleCap kPoleCaps[] = {{0, kCrownRows, 2}, {kRows, kRows - kCutRows, 4}};

// A band of the grid with sparser rows: from row `rows[0]` to row `rows[1]` and from column `edgeColumn`
// round the back to its mirror, only every `stride`-th row; its first and last rows and its two edge
// columns keep every grid point.
struct SparseBand {
    int rows[2];
    int stride;
    int edgeColumn;
    bool sparseRow(int i) const { return i > rows[0] && i < rows[1] && (i - rows[0]) % stride != 0; }
    bool insideColumns(int j) const { return j > edgeColumn || j < kColumns - edgeColumn; }
    bool holds(int i, int j) const
    {
        return i >= rows[0] && i < rows[1] && (j >= edgeColumn || j < kColumns - edgeColumn);
    }
};
inline constexpr SparseBand kSparseBands[] = {
    // The ears' extra vertices lie above and behind the head's vertex mean, on which the fitting library
    // centres the model, and the nose's below and far in front of it. The back of the head, where the rows
    // lie far closer than the columns, keeps only every fifth row, so that the vertex mean stays where the
    // plain grid puts it.
    {{kCrownRows, 61}, 5, 99},
    // Only the front of the throat needs the neck's split rows; behind the muscles from the ears they
    // would lie far closer than the columns. Only split rows 1, 5 and 7 below the throat's join are left out
    // there: past a left-out row where the skin bends more, a band's straight lines would tilt its edge
    // columns' thin triangles into two lines down the neck's front
    // (HeadMesh.TheNecksFrontIsShadedWithoutLinesWhereItsRowsThinOut).
    {{kSplitRows[0], kSplitRows[0] + 2}, 2, kColumns / 2 + 18},
    {{kSplitRows[0] + 4, kSplitRows[1] - 4}, 2, kColumns / 2 + 18},
};

struct Block {
    int i0, i1, j0, j1; // grid rows and columns of the rectangle that encloses the eye opening
    bool interior(int i, int j) const { return i > i0 && i < i1 && j > j0 && j < j1; }
    bool holds(int i, int j) const { return i >= i0 && i < i1 && j >= j0 && j < j1; } // quads
};

// The grid parameters of column j (t) and of row i (s).
double columnT(double j);
double rowS(int i);
// The rectangle of whole cells round the rays through the given points, widened by `margin` cells.
Block blockAround(const std::vector<Vec3>& points, int margin);
// The rectangle round the left eye reaches up over the fold above the upper lid and down over the groove
// under the lower one, so that the lid rings lie over both.
Block leftEyeBlock();
// The rectangle of whole cells round the left ear.
EarCells leftEarCells();
Block mirroredBlock(const Block& b);
// Perimeter of a block counter-clockwise as seen from the front (t to the viewer's right, s down).
std::vector<std::array<int, 2>> perimeter(const Block& b);
bool skippedByPoleCap(int i, int j);
bool skippedBySparseBand(int i, int j);
bool inSparseBand(int i, int j);

} // namespace modelgen
