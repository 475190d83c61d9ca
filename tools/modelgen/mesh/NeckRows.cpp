#include "NeckRows.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "ArcTable.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/NeckShape.h"
#include "RayGrid.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The first row on the flat cut, counted from the bottom pole: the cut takes the rows below it, the neck's
// side and its rounding into the cut the rows above.
constexpr int kFlatRowsAbovePole = 3;
// A column's rows are spread from its first vertex on the neck's side below this height: below the
// underside of the chin at the front.
constexpr double kNeckTop = -10.5;
// The neck's side, as opposed to the chin and its underside: skin that lies on the neck's own surface
// (its field in radii of the neck) and whose normal leans up or down at most this much.
constexpr double kOnTheNeck = 0.03;
constexpr double kSideFacing = 0.6;
// Height (cm) above the cut's plane where the skin's rounding has come down onto it: the first row on the
// cut lies there in every column, so that the rows below it, which keep only every fourth column, lie on
// the flat: on the rounding, their long triangles would show as streaks inside the rim
// (HeadMesh.TheSkinInsideTheNecksRimShadesWithoutStreaks).
constexpr double kFlatHeight = 0.01;
// The skin rounds off into the cut below this height (cm) above the cut's plane. The rows above it lie
// evenly down the side; the last few, from the one at this height to the first on the cut, are spread
// by the length of skin plus kBendLength (cm) for each radian it turns through, so that they draw
// together where it bends and the rounding is carried by several small turns rather than two large ones.
// The top of the rounding lies at one height, and that spread is a sum along the section, so both
// change smoothly from column to column, as rows placed where the skin faced a set way would not.
constexpr double kRoundingTop = 2.0;
constexpr int kRoundingRows = 4;
constexpr double kBendLength = 1.0;
constexpr int kArcSamples = 48;
// The bisections of the skin's crossings and of the section's bends halve their spans this often.
constexpr int kHalvings = 20;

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
        return skinCrossing(eye_, dir, inside, outside, kHalvings);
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
                for (int i = 0; i < kHalvings; ++i) {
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
                for (int i = 0; i < kHalvings; ++i) {
                    const double mid = 0.5 * (above + below);
                    (onTheSide(mid) ? below : above) = mid;
                }
                return below;
            }
        return -0.5 * kPi;
    }
    // The points at the given shares of the skin from angle `from` to `to`, measured by its length plus
    // `bendLength` for each radian it turns through.
    std::vector<Vec3> along(double from, double to, const std::vector<double>& shares, double bendLength) const
    {
        std::vector<double> angle(kArcSamples + 1);
        std::vector<Vec3> p(kArcSamples + 1);
        for (int k = 0; k <= kArcSamples; ++k) {
            angle[k] = from + (to - from) * k / kArcSamples;
            p[k] = at(angle[k]);
        }
        // Each sample's turn is shared between the two stretches beside it.
        ArcTable measure;
        for (int k = 1; k <= kArcSamples; ++k) {
            double bend = 0.0;
            for (const int corner : {k - 1, k})
                if (corner > 0 && corner < kArcSamples)
                    bend += 0.5 * std::acos(std::clamp(
                                      dot(normalized(p[corner] - p[corner - 1]), normalized(p[corner + 1] - p[corner])),
                                      -1.0, 1.0));
            measure.extend(modelgen::length(p[k] - p[k - 1]) + bendLength * bend);
        }
        std::vector<Vec3> points;
        for (const double share : shares) {
            const ArcPlace place = measure.placeOf(measure.total() * share);
            points.push_back(at(angle[place.sample] + place.share * (angle[place.sample + 1] - angle[place.sample])));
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
    const int flatRow = rows - kFlatRowsAbovePole;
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
        const double top = section.descent(start, -0.5 * kPi, kRoundingTop, pole, cutNormal);
        const double flat = section.descent(top, -0.5 * kPi, kFlatHeight, pole, cutNormal);
        const int topRow = flatRow - kRoundingRows;
        const int first = static_cast<int>(std::floor(startRow)) + 1;
        std::vector<double> shares;
        for (int i = first; i <= topRow; ++i)
            shares.push_back((i - startRow) / (topRow - startRow));
        std::vector<Vec3> points = section.along(start, top, shares, 0.0);
        shares.clear();
        for (int i = topRow + 1; i <= flatRow; ++i)
            shares.push_back(static_cast<double>(i - topRow) / kRoundingRows);
        const std::vector<Vec3> rounding = section.along(top, flat, shares, kBendLength);
        points.insert(points.end(), rounding.begin(), rounding.end());
        shares.clear();
        for (int i = flatRow + 1; i < rows; ++i)
            shares.push_back(static_cast<double>(i - flatRow) / (rows - flatRow));
        const std::vector<Vec3> cut = section.along(flat, -0.5 * kPi, shares, 0.0);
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
