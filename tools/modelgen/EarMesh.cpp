#include "EarMesh.h"

#include "Anatomy.h"
#include "HeadShape.h"
#include "RowSection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modelgen {

EarMesh::EarMesh(const EarCells& left, int columns) : left_(left), columns_(columns)
{}

bool EarMesh::holds(int row, int column) const
{
    const bool rows = row >= left_.i0 && row < left_.i1;
    return rows && ((column >= left_.j0 && column < left_.j1) ||
                    (column >= columns_ - left_.j1 && column < columns_ - left_.j0));
}

int EarMesh::vertex(const SkinGrid& grid, bool right, int row, int fine) const
{
    if (fine % kSplit != 0)
        return extra_[right][(row - left_.i0) * width() + fine];
    const int column = left_.j0 + fine / kSplit;
    return grid.gridVertex(row, right ? (columns_ - column) % columns_ : column);
}

void EarMesh::addVertices(SkinGrid& grid)
{
    for (auto& extra : extra_)
        extra.assign((left_.i1 - left_.i0 + 1) * width(), -1);
    std::vector<std::vector<Vec3>> rows;
    std::vector<bool> traced; // by row: whether the row follows its section behind the front columns
    for (int i = left_.i0 + 1; i < left_.i1; ++i) {
        std::vector<Vec3> row;
        for (int fine = 0; fine < width(); ++fine) {
            const GridParam g = grid.gridParam(i, left_.j0 + static_cast<double>(fine) / kSplit);
            row.push_back(fine % kSplit == 0 ? grid.positions()[vertex(grid, false, i, fine)]
                                             : outerSurfacePoint(anatomy::rayCentre, rayDirection(g)));
        }
        // Where the rim stands free, the row follows the skin round the rim and through the gap behind it.
        const RowSection section(grid.rowElevation(i), row[kRayColumns * kSplit], row.back());
        traced.push_back(section.foldsBack());
        if (traced.back()) {
            const std::vector<Vec3> behind = section.sample(width() - kRayColumns * kSplit);
            std::copy(behind.begin(), behind.end(), row.begin() + kRayColumns * kSplit);
        }
        rows.push_back(std::move(row));
    }
    for (const bool right : {false, true})
        for (int i = left_.i0 + 1; i < left_.i1; ++i)
            for (int fine = 1; fine + 1 < width(); ++fine) {
                const Vec3& onLeft = rows[i - left_.i0 - 1][fine];
                const Vec3 p = right ? mirrored(onLeft) : onLeft;
                if (fine % kSplit == 0) {
                    grid.moveVertex(vertex(grid, right, i, fine), p);
                } else {
                    const double column = left_.j0 + static_cast<double>(fine) / kSplit;
                    extra_[right][(i - left_.i0) * width() + fine] =
                        grid.addVertex(p, grid.gridParam(i, right ? columns_ - column : column));
                }
                if (traced[i - left_.i0 - 1] && fine > kRayColumns * kSplit)
                    traced_.push_back(vertex(grid, right, i, fine));
            }
}

void EarMesh::addTriangles(SkinGrid& grid)
{
    // Corners by row and fine column; the left ear's triangles are found first and the right ear takes
    // their mirror images, so that both ears are cut alike.
    using Corner = std::pair<int, int>;
    std::vector<std::array<Corner, 3>> cells;
    // Every triangle winds the same way round in the (fine column, row) plane.
    const auto add = [&](Corner a, Corner b, Corner c) {
        const long area = static_cast<long>(b.second - a.second) * (c.first - a.first) -
                          static_cast<long>(b.first - a.first) * (c.second - a.second);
        if (area < 0)
            std::swap(b, c);
        cells.push_back({a, b, c});
    };
    const auto& p = grid.positions();
    const auto at = [&](const Corner& c) { return p[vertex(grid, false, c.first, c.second)]; };
    const auto deviation = [&](const Corner& from, const Corner& to) {
        return std::abs(headField((at(from) + at(to)) * 0.5));
    };
    for (int i = left_.i0; i < left_.i1; ++i)
        for (int fine = 0; fine + 1 < width(); ++fine) {
            // The block's first and last rows have the grid's columns only: each of their cells fans out
            // to the fine points of the row beside it.
            const bool first = i == left_.i0, last = i + 1 == left_.i1;
            if (first || last) {
                if (fine % kSplit != 0)
                    continue;
                const int coarse = first ? i : i + 1, other = first ? i + 1 : i;
                for (int k = 0; k < kSplit; ++k)
                    add({coarse, fine + (k < kSplit / 2 ? 0 : kSplit)}, {other, fine + k}, {other, fine + k + 1});
                add({coarse, fine}, {coarse, fine + kSplit}, {other, fine + kSplit / 2});
                continue;
            }
            // Each cell is cut along the diagonal whose middle lies nearer the skin: a ridge running
            // slantwise across the cells, cut the other way, shows as a row of teeth.
            const Corner a{i, fine}, b{i, fine + 1}, c{i + 1, fine + 1}, d{i + 1, fine};
            if (deviation(a, c) <= deviation(b, d)) {
                add(a, b, c);
                add(a, c, d);
            } else {
                add(a, b, d);
                add(b, c, d);
            }
        }
    // Whether the winding above faces out of the head, judged on a fan at the block's top, which lies on the
    // plain skin round the ray centre.
    const std::array<Corner, 3>& top = cells.front();
    const Vec3 normal = cross(at(top[1]) - at(top[0]), at(top[2]) - at(top[0]));
    const bool outwards = dot(normal, at(top[0]) - anatomy::rayCentre) > 0.0;
    for (const bool right : {false, true})
        for (const auto& [a, b, c] : cells) {
            Triangle t{vertex(grid, right, a.first, a.second), vertex(grid, right, b.first, b.second),
                       vertex(grid, right, c.first, c.second)};
            // A mirror image winds the other way round.
            if (outwards == right)
                std::swap(t[1], t[2]);
            grid.addTriangle(t);
        }
}

void EarMesh::addMirrorPairs(std::vector<int>& mirror) const
{
    for (size_t v = 0; v < extra_[0].size(); ++v)
        if (extra_[0][v] >= 0) {
            mirror[extra_[0][v]] = extra_[1][v];
            mirror[extra_[1][v]] = extra_[0][v];
        }
}

} // namespace modelgen
