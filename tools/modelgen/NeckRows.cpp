#include "NeckRows.h"

#include "Anatomy.h"
#include "Angles.h"
#include "HeadShape.h"
#include "NeckShape.h"
#include "RayGrid.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The row that runs along the edge under the neck, counted from the bottom pole: the cut, which is flat,
// takes the rows below it, the neck's side the rows above.
constexpr int kEdgeRowsAbovePole = 4;
// A column's rows are spread from its first vertex on the neck's side below this height: below the
// underside of the chin at the front.
constexpr double kNeckTop = -10.5;
// The neck's side, as opposed to the chin and its underside: skin that lies on the neck's own surface
// (its field in radii of the neck) and whose normal leans up or down at most this much.
constexpr double kOnTheNeck = 0.03;
constexpr double kSideFacing = 0.6;
// Heights (cm) above the cut of the edge row and of the row under it, which lie on the skin's rounding into
// the cut: the same in every column, so that the rim runs evenly round the neck. Placed where the skin faced
// a set way, the edge row rose and fell between 5 and 12 mm above the cut as the neck's lean and its muscles
// changed the slope of the side, and the rim was lumpy.
constexpr double kEdgeHeight = 0.62;
constexpr double kRoundingHeight = 0.15;
constexpr int kArcSamples = 16;

// The skin's section in the vertical half plane of one column of the grid, by the angle of sight from a
// point inside the neck on the plane's edge: 0 level, -pi/2 straight down to the bottom pole.
class ColumnSection {
public:
    // From the head's centre, far above, the rays would graze the upper sides of the muscles' lower ends.
    explicit ColumnSection(double azimuth) : eye_{kNeckSight}, across_{std::sin(azimuth), 0.0, std::cos(azimuth)} {}

    double angleOf(const Vec3& p) const
    {
        const Vec3 d = p - eye_;
        return std::atan2(d.y, dot(d, across_));
    }
    // Where the ray at the given angle leaves the head: outwards from inside the neck, so that the chin and
    // the jaw further out are never taken for the neck.
    Vec3 at(double angle) const
    {
        const Vec3 dir = across_ * std::cos(angle) + Vec3{0.0, std::sin(angle), 0.0};
        constexpr double kStep = 0.2, kFar = 26.0; // nothing inside the neck is thinner than a step
        double inside = 0.0, outside = kStep;
        while (outside < kFar && headField(eye_ + dir * outside) < 0.0) {
            inside = outside;
            outside += kStep;
        }
        return skinCrossing(eye_, dir, inside, outside, 20);
    }
    // The angle between `from` (on the neck's side) and `to` (on the cut) where the skin comes down to
    // `height` above the cut, whose plane runs through `pole` square to `cutNormal` (outwards).
    double descent(double from, double to, double height, const Vec3& pole, const Vec3& cutNormal) const
    {
        const auto down = [&](double a) { return dot(pole - at(a), cutNormal) <= height; };
        constexpr int kScan = 40;
        double above = from;
        for (int k = 1; k <= kScan; ++k) {
            const double a = from + (to - from) * k / kScan;
            if (down(a)) {
                double below = a;
                for (int i = 0; i < 20; ++i) {
                    const double mid = 0.5 * (above + below);
                    (down(mid) ? below : above) = mid;
                }
                return 0.5 * (above + below);
            }
            above = a;
        }
        return to;
    }
    // Where the skin first lies on the neck's side, going down the section: under the throat at the front.
    double neckStart() const
    {
        const auto onTheSide = [&](double a) {
            const Vec3 p = at(a);
            return p.y < kNeckTop && neck(p) < kOnTheNeck && std::abs(surfaceNormal(p).y) < kSideFacing;
        };
        constexpr double kFrom = 0.7, kStep = 0.04;
        for (double above = kFrom, a = kFrom - kStep; a > -0.5 * kPi; above = a, a -= kStep)
            if (onTheSide(a)) {
                double below = a;
                for (int i = 0; i < 20; ++i) {
                    const double mid = 0.5 * (above + below);
                    (onTheSide(mid) ? below : above) = mid;
                }
                return below;
            }
        return -0.5 * kPi;
    }
    // The points at the given shares of the length of skin from angle `from` to `to`.
    std::vector<Vec3> along(double from, double to, const std::vector<double>& shares) const
    {
        std::vector<double> angle(kArcSamples + 1), length(kArcSamples + 1, 0.0);
        Vec3 previous = at(from);
        for (int k = 0; k <= kArcSamples; ++k) {
            angle[k] = from + (to - from) * k / kArcSamples;
            const Vec3 p = at(angle[k]);
            if (k > 0)
                length[k] = length[k - 1] + modelgen::length(p - previous);
            previous = p;
        }
        std::vector<Vec3> points;
        for (const double share : shares) {
            const double target = length[kArcSamples] * share;
            const int k =
                static_cast<int>(std::lower_bound(length.begin() + 1, length.end() - 1, target) - length.begin());
            const double f =
                std::clamp((target - length[k - 1]) / std::max(length[k] - length[k - 1], 1e-12), 0.0, 1.0);
            points.push_back(at(angle[k - 1] + f * (angle[k] - angle[k - 1])));
        }
        return points;
    }

private:
    Vec3 eye_;
    Vec3 across_;
};

} // namespace

std::vector<int> lineNeckRows(const SkinGrid& grid, std::vector<Vec3>& positions, int columns, int rows)
{
    const int edgeRow = rows - kEdgeRowsAbovePole;
    const Vec3& pole = grid.positions()[grid.gridVertex(rows, 0)];
    const Vec3 cutNormal = surfaceNormal(pole);
    std::vector<int> moved;
    // The left half and the middle columns; the right half mirrors them point by point.
    for (int j = 0; j <= columns / 2; ++j) {
        const ColumnSection section(azimuthOf(grid.gridParam(0, j).t));
        // The rows above where the neck's side starts keep their places. That place lies between two rows
        // that moves smoothly from column to column, and the rows below it are spread from there, so that
        // neighbouring columns' rows stay level with each other wherever the neck's side starts.
        const double start = section.neckStart();
        const double startRow = rowAt(gridParamOf(section.at(start)).s);
        const double edge = section.descent(start, -0.5 * kPi, kEdgeHeight, pole, cutNormal);
        const double rounding = section.descent(edge, -0.5 * kPi, kRoundingHeight, pole, cutNormal);
        const int first = static_cast<int>(std::floor(startRow)) + 1;
        std::vector<double> shares;
        for (int i = first; i <= edgeRow; ++i)
            shares.push_back((i - startRow) / (edgeRow - startRow));
        std::vector<Vec3> points = section.along(start, edge, shares);
        points.push_back(section.at(rounding));
        shares.clear();
        for (int i = edgeRow + 2; i < rows; ++i)
            shares.push_back(static_cast<double>(i - edgeRow - 1) / (rows - edgeRow - 1));
        const std::vector<Vec3> cut = section.along(rounding, -0.5 * kPi, shares);
        points.insert(points.end(), cut.begin(), cut.end());
        const int mirror = (columns - j) % columns;
        for (int i = first; i < rows; ++i) {
            if (grid.gridVertex(i, j) < 0)
                continue; // a row that a sparse band leaves out
            const Vec3& p = points[i - first];
            positions[grid.gridVertex(i, j)] = p;
            moved.push_back(grid.gridVertex(i, j));
            if (mirror != j) {
                positions[grid.gridVertex(i, mirror)] = mirrored(p);
                moved.push_back(grid.gridVertex(i, mirror));
            }
        }
    }
    return moved;
}

} // namespace modelgen
