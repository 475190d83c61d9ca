#include "MouthRows.h"

#include "modelgen/shape/Anatomy.h"
#include "ArcTable.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/LipBorders.h"
#include "RayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace modelgen {

namespace {

// The rows spread: fifteen from under the nose, clear of its own lattice, to the groove above the chin; on the
// midline the seventh, six below the first, lies nearest the line where the lips meet. The first and the last
// keep their places.
constexpr int kAboveMeeting = 6, kRows = 15;
constexpr int kArcSamples = 64;
// How far the rows either side of a border lie from it (cm of height): near enough to hold its ridge. Towards
// the corners, where the reds narrow, they close in on it with the line where the lips meet.
constexpr double kBesideBorder = 0.08, kShareOfTheRed = 0.3;
double beside(double x)
{
    return std::min(kBesideBorder, kShareOfTheRed * (upperLipBorder(x) - anatomy::stomionHeight));
}

// The line where the lips meet, and the floor of the groove between the lower lip and the chin, where the
// chin's front is hollowed most.
double meetingLine(double)
{
    return anatomy::stomionHeight;
}
double chinGroove(double)
{
    return anatomy::chinGrooveHeight;
}

// A row that is laid on a line: its place in the window and the line's height in a column at x from the
// midline. The rows between them are spread evenly: two over the skin of the upper lip, one over each half of
// the upper red and one over each half of the lower red's front.
struct Anchor {
    int row;
    double (*line)(double x);
    int side; // +1 above the line by `beside`, -1 below it
};
constexpr Anchor kAnchors[] = {{3, upperLipBorder, 1},   {4, upperLipBorder, 0}, {5, upperLipBorder, -1},
                               {7, meetingLine, 0},      {9, lowerLipMiddle, 0}, {11, lowerLipBorder, 0},
                               {12, lowerLipBorder, -1}, {13, chinGroove, 0}};

// Beside the mouth's corners the columns ease back to their plain rows.
constexpr Ramp kBesideTheCorners{1.3, 2.3};
double anchoring(double x)
{
    return 1.0 - smoothstep(kBesideTheCorners, std::abs(x));
}

// The skin's section along one column of the grid between two rows, sampled evenly in the row parameter.
class MouthColumn {
public:
    MouthColumn(double t, double fromS, double toS) : t_(t), fromS_(fromS), toS_(toS)
    {
        for (int k = 0; k <= kArcSamples; ++k) {
            const double s = fromS_ + (toS_ - fromS_) * k / kArcSamples;
            points_.push_back(k == 0 ? outerSurfacePoint(anatomy::rayCentre, rayDirection({t_, s}))
                                     : at(s, points_.back()));
            if (k > 0)
                arc_.extend(length(points_[k] - points_[k - 1]));
        }
    }
    // The skin on the ray of parameter s, searched for from a little outside the neighbouring point `near`:
    // marching in from far outside the head would take as long as the rest of the mouth's rows together.
    Vec3 at(double s, const Vec3& near) const
    {
        const Vec3 dir = rayDirection({t_, s});
        constexpr double kOutside = 1.0;
        const double from = length(near - anatomy::rayCentre) + kOutside;
        if (headField(anatomy::rayCentre + dir * from) < 0.0)
            return outerSurfacePoint(anatomy::rayCentre, dir);
        return outerSurfacePoint(anatomy::rayCentre, dir, from);
    }
    // The length of skin down to the row parameter s.
    double arcAt(double s) const
    {
        const double f = std::clamp((s - fromS_) / (toS_ - fromS_), 0.0, 1.0) * kArcSamples;
        const int k = std::min(static_cast<int>(f), kArcSamples - 1);
        return arc_[k] + (f - k) * (arc_[k + 1] - arc_[k]);
    }
    // The length of skin down to where the section first passes below the height y after length `after`.
    double arcAtHeight(double y, double after) const
    {
        for (int k = 0; k < kArcSamples; ++k)
            if (arc_[k + 1] > after && points_[k + 1].y <= y && points_[k].y > y)
                return arc_[k] + (points_[k].y - y) / (points_[k].y - points_[k + 1].y) * (arc_[k + 1] - arc_[k]);
        throw std::runtime_error("a column of the mouth's skin never came down to one of its lines");
    }
    Vec3 atArc(double length) const
    {
        const ArcPlace place = arc_.placeOf(length);
        return at(fromS_ + (toS_ - fromS_) * (place.sample + place.share) / kArcSamples, points_[place.sample]);
    }

private:
    double t_, fromS_, toS_;
    std::vector<Vec3> points_;
    ArcTable arc_;
};

// The row nearest the line where the lips meet on the midline. Only vertices on the face's front (z of 5 cm and
// more; the lips stand near 10) count, so that no vertex left further back is taken for the lips' row.
int meetingRow(const SkinGrid& grid, int columns)
{
    int best = 0;
    constexpr double kLipsInFrontOf = 5.0;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 1; i < kGridRows; ++i) {
        const int v = grid.gridVertex(i, columns / 2);
        if (v < 0 || grid.positions()[v].z < kLipsInFrontOf)
            continue;
        const double off = std::abs(grid.positions()[v].y - anatomy::stomionHeight);
        if (off < nearest) {
            nearest = off;
            best = i;
        }
    }
    return best;
}

// The lengths of skin, from the window's first row, at which the column's rows are laid: the anchors' rows on
// their lines, the rows between them evenly, all eased towards the plain rows by the column's distance x.
std::vector<double> rowArcs(const MouthColumn& section, const SkinGrid& grid, int first, int column, double x)
{
    std::vector<double> plain(kRows);
    for (int r = 0; r < kRows; ++r)
        plain[r] = section.arcAt(grid.gridParam(first + r, column).s);
    std::vector<std::pair<int, double>> fixed{{0, plain.front()}};
    for (const Anchor& a : kAnchors)
        fixed.push_back({a.row, section.arcAtHeight(a.line(x) + a.side * beside(x), fixed.back().second)});
    fixed.push_back({kRows - 1, plain.back()});
    // Two lines at one length of skin would stack their rows on one point.
    for (size_t k = 1; k < fixed.size(); ++k)
        if (fixed[k].second <= fixed[k - 1].second)
            throw std::runtime_error("the mouth's lines lie out of order down a column of its skin");
    std::vector<double> arcs(kRows);
    for (size_t k = 0; k + 1 < fixed.size(); ++k)
        for (int r = fixed[k].first; r <= fixed[k + 1].first; ++r) {
            const double f = static_cast<double>(r - fixed[k].first) / (fixed[k + 1].first - fixed[k].first);
            arcs[r] = fixed[k].second + f * (fixed[k + 1].second - fixed[k].second);
        }
    const double w = anchoring(x);
    for (int r = 0; r < kRows; ++r)
        arcs[r] = plain[r] + w * (arcs[r] - plain[r]);
    return arcs;
}

} // namespace

std::vector<int> lineMouthRows(const SkinGrid& grid, std::vector<Vec3>& positions, int columns)
{
    const int first = meetingRow(grid, columns) - kAboveMeeting;
    std::vector<int> moved;
    // The middle column and those to its left; the right half mirrors them point by point.
    for (int j = columns / 2; j < columns; ++j) {
        const int meetingVertex = grid.gridVertex(first + kAboveMeeting, j);
        const double x = meetingVertex < 0 ? std::numeric_limits<double>::max() : positions[meetingVertex].x;
        if (anchoring(x) <= 0.0)
            break;
        const MouthColumn section(grid.gridParam(0, j).t, grid.gridParam(first, j).s,
                                  grid.gridParam(first + kRows - 1, j).s);
        const std::vector<double> arcs = rowArcs(section, grid, first, j, x);
        const int mirror = (columns - j) % columns;
        for (int r = 1; r + 1 < static_cast<int>(arcs.size()); ++r) {
            const int v = grid.gridVertex(first + r, j);
            if (v < 0)
                continue;
            positions[v] = section.atArc(arcs[r]);
            moved.push_back(v);
            if (mirror != j) {
                positions[grid.gridVertex(first + r, mirror)] = mirrored(positions[v]);
                moved.push_back(grid.gridVertex(first + r, mirror));
            }
        }
    }
    return moved;
}

} // namespace modelgen
