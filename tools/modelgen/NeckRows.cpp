#include "NeckRows.h"

#include "Anatomy.h"
#include "HeadShape.h"
#include "NeckShape.h"
#include "RayGrid.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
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
// Where the skin turns from the neck's side to the cut: the cosine between its normal and the cut's.
constexpr double kEdgeFacing = 0.7;
constexpr int kArcSamples = 32;

Vec3 fieldNormal(const Vec3& p)
{
    constexpr double h = 1e-4;
    return normalized({headField(p + Vec3{h, 0, 0}) - headField(p - Vec3{h, 0, 0}),
                       headField(p + Vec3{0, h, 0}) - headField(p - Vec3{0, h, 0}),
                       headField(p + Vec3{0, 0, h}) - headField(p - Vec3{0, 0, h})});
}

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
        constexpr double kStep = 0.05;
        double inside = 0.0, outside = kStep;
        while (headField(eye_ + dir * outside) < 0.0) {
            inside = outside;
            outside += kStep;
        }
        for (int i = 0; i < 30; ++i) {
            const double mid = 0.5 * (inside + outside);
            (headField(eye_ + dir * mid) < 0.0 ? inside : outside) = mid;
        }
        return eye_ + dir * (0.5 * (inside + outside));
    }
    // The angle between `from` (on the neck's side) and `to` (on the cut) where the skin turns under.
    double edge(double from, double to, const Vec3& cutNormal) const
    {
        const auto under = [&](double a) { return dot(fieldNormal(at(a)), cutNormal) >= kEdgeFacing; };
        constexpr int kScan = 40;
        double above = from;
        for (int k = 1; k <= kScan; ++k) {
            const double a = from + (to - from) * k / kScan;
            if (under(a)) {
                double below = a;
                for (int i = 0; i < 20; ++i) {
                    const double mid = 0.5 * (above + below);
                    (under(mid) ? below : above) = mid;
                }
                return 0.5 * (above + below);
            }
            above = a;
        }
        return to;
    }
    // `count` + 1 points spread evenly by length of skin from angle `from` to `to`, both ends included.
    std::vector<Vec3> spread(double from, double to, int count) const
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
        for (int n = 0, k = 1; n <= count; ++n) {
            const double target = length[kArcSamples] * n / count;
            while (k < kArcSamples && length[k] < target)
                ++k;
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

// The column's first row on the neck's side.
int firstNeckRow(const SkinGrid& grid, int column, int rows, int last)
{
    for (int i = rows / 2; i < last; ++i) {
        const Vec3& p = grid.positions()[grid.gridVertex(i, column)];
        if (p.y < kNeckTop && neck(p) < kOnTheNeck && std::abs(fieldNormal(p).y) < kSideFacing)
            return i;
    }
    return last;
}

} // namespace

std::vector<int> lineNeckRows(SkinGrid& grid, int columns, int rows)
{
    const int edgeRow = rows - kEdgeRowsAbovePole;
    const Vec3 cutNormal = fieldNormal(grid.positions()[grid.gridVertex(rows, 0)]);
    std::vector<int> moved;
    // The left half and the middle columns; the right half mirrors them point by point.
    for (int j = 0; j <= columns / 2; ++j) {
        const int top = firstNeckRow(grid, j, rows, edgeRow - 2);
        const ColumnSection section(azimuthOf(grid.gridParam(top, j).t));
        const double from = section.angleOf(grid.positions()[grid.gridVertex(top, j)]);
        const double edge = section.edge(from, -0.5 * kPi, cutNormal);
        std::vector<Vec3> points = section.spread(from, edge, edgeRow - top);
        const std::vector<Vec3> cut = section.spread(edge, -0.5 * kPi, rows - edgeRow);
        points.insert(points.end(), cut.begin() + 1, cut.end() - 1);
        const int mirror = (columns - j) % columns;
        moved.push_back(grid.gridVertex(top, j));
        moved.push_back(grid.gridVertex(top, mirror));
        for (int i = top + 1; i < rows; ++i) {
            const Vec3& p = points[i - top];
            grid.moveVertex(grid.gridVertex(i, j), p);
            moved.push_back(grid.gridVertex(i, j));
            if (mirror != j) {
                grid.moveVertex(grid.gridVertex(i, mirror), mirrored(p));
                moved.push_back(grid.gridVertex(i, mirror));
            }
        }
    }
    return moved;
}

} // namespace modelgen
