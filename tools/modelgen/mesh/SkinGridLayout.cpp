#include "SkinGridLayout.h"

#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/EyeOpening.h"
#include "modelgen/shape/HeadShape.h"

#include <cmath>

namespace modelgen {

double columnT(double j)
{
    return -1.0 + 2.0 * j / kColumns;
}
double rowS(int i)
{
    return rowParam(i);
}

// The rectangle of whole cells round the rays through the given points, widened by `margin` cells.
Block blockAround(const std::vector<Vec3>& points, int margin)
{
    double tMin = 1.0, tMax = -1.0, sMin = 1.0, sMax = 0.0;
    for (const Vec3& p : points) {
        const GridParam g = gridParamOf(p);
        tMin = std::min(tMin, g.t);
        tMax = std::max(tMax, g.t);
        sMin = std::min(sMin, g.s);
        sMax = std::max(sMax, g.s);
    }
    const auto column = [](double t) { return (t + 1.0) * 0.5 * kColumns; };
    return {static_cast<int>(std::floor(rowAt(sMin))) - margin, static_cast<int>(std::ceil(rowAt(sMax))) + margin,
            static_cast<int>(std::floor(column(tMin))) - margin, static_cast<int>(std::ceil(column(tMax))) + margin};
}

// The rectangle round the left eye reaches up over the fold above the upper lid and down over the groove
// under the lower one, so that the lid rings lie over both.
Block leftEyeBlock()
{
    std::vector<Vec3> opening;
    for (int k = 0; k < 64; ++k)
        opening.push_back(eyeballPoint(openingPoint(k, 64), true));
    Block b = blockAround(opening, 1);
    b.i0 -= 4;
    b.i1 += 2;
    return b;
}

// The rectangle of whole cells round the left ear.
EarCells leftEarCells()
{
    const std::array<Vec3, 8> box = leftEarBoxCorners();
    const Block b = blockAround({box.begin(), box.end()}, 0);
    return {b.i0, b.i1, b.j0, b.j1};
}

Block mirroredBlock(const Block& b)
{
    return {b.i0, b.i1, kColumns - b.j1, kColumns - b.j0};
}

// Perimeter of a block counter-clockwise as seen from the front (t to the viewer's right, s down).
std::vector<std::array<int, 2>> perimeter(const Block& b)
{
    std::vector<std::array<int, 2>> cells;
    for (int i = b.i1; i > b.i0; --i)
        cells.push_back({i, b.j1});
    for (int j = b.j1; j > b.j0; --j)
        cells.push_back({b.i0, j});
    for (int i = b.i0; i < b.i1; ++i)
        cells.push_back({i, b.j0});
    for (int j = b.j0; j < b.j1; ++j)
        cells.push_back({b.i1, j});
    return cells;
}

bool skippedByPoleCap(int i, int j)
{
    return std::any_of(std::begin(kPoleCaps), std::end(kPoleCaps), [&](const PoleCap& c) { return c.skips(i, j); });
}

bool skippedBySparseBand(int i, int j)
{
    return std::any_of(std::begin(kSparseBands), std::end(kSparseBands),
                       [&](const SparseBand& b) { return b.sparseRow(i) && b.insideColumns(j); });
}
bool inSparseBand(int i, int j)
{
    return std::any_of(std::begin(kSparseBands), std::end(kSparseBands),
                       [&](const SparseBand& b) { return b.holds(i, j); });
}

} // namespace modelgen
