#include "ravelfit/render/MvGridHits.h"

#include <algorithm>
#include <cmath>

namespace {

// The steps k / n (k = 0 .. n) within lo .. hi, edges included, as first > last when there are
// none. n is a power of two, so k / n and lo x n are exact and the comparisons are those of a
// lookup's box test. lo <= hi, neither a NaN. Rounded by truncation of values in 0 .. n, which
// spares the library's floor and ceil.
struct LatticeRange {
    int first;
    int last;
};

LatticeRange latticeRange(float lo, float hi, unsigned n)
{
    const float steps = float(n);
    if (hi < 0.0f || lo > 1.0f)
        return {1, 0};
    int first = 0;
    if (lo > 0.0f) {
        const float at = lo * steps;
        first = int(at);
        first += float(first) < at ? 1 : 0;
    }
    const int last = hi < 1.0f ? int(hi * steps) : int(n);
    return {first, last};
}

// The corners (even steps 2i) and the centres (odd steps 2i + 1) of a range on the lattice of
// half pixels, as pixel-corner and pixel-centre indices.
LatticeRange cornersIn(const LatticeRange& r)
{
    return {(r.first + 1) / 2, r.last / 2};
}

LatticeRange centresIn(const LatticeRange& r)
{
    return {r.first / 2, r.last >= 1 ? (r.last - 1) / 2 : -1};
}

// Which points a triangle may hold, told by three lines. Each of its sub-areas is linear in the
// point: s u_k = b_k x + c_k y + d_k, s the sign of its area. Where a line lies below -margin,
// mvSubAreas's sub-area lies below -2^-20 |S| too, so that weight's quotient is negative, not
// -0, and the point is not held; the margin covers both computations' rounding for coordinates
// up to `reach` in size. Only those points are passed over: every other one goes through
// mvTriangleHolds, which alone decides. A triangle too thin for the bound passes every point to
// the test; one with a corner that is not a number, whose margin is not a number either, passes
// none, as it holds none.
class EdgeLines {
public:
    EdgeLines(const MvVec2f& p0, const MvVec2f& p1, const MvVec2f& p2)
    {
        const double p[3][2] = {{p0.m[0], p0.m[1]}, {p1.m[0], p1.m[1]}, {p2.m[0], p2.m[1]}};
        const double S = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
        double reach = 1.0;
        for (const auto& q : p)
            reach = std::max(reach, std::max(std::fabs(q[0]), std::fabs(q[1])));
        const double rounding = 0x1p-44 * (reach + 1.0) * (reach + 1.0);
        margin_ = std::fabs(S) * 0x1p-20 + 2.0 * rounding;
        const double s = S > 0.0 ? 1.0 : -1.0;
        // Sub-area k is the one opposite corner k: its edge runs from corner i to corner j.
        static const unsigned edge[3][2] = {{1, 2}, {2, 0}, {0, 1}};
        for (unsigned k = 0; k < 3; ++k) {
            const double* pi = p[edge[k][0]];
            const double* pj = p[edge[k][1]];
            b_[k] = s * (pi[1] - pj[1]);
            c_[k] = s * (pj[0] - pi[0]);
            d_[k] = s * (pi[0] * pj[1] - pi[1] * pj[0]);
        }
        if (!(std::fabs(S) > 0x1p10 * rounding)) {
            // Lines that hold everywhere.
            for (unsigned k = 0; k < 3; ++k)
                b_[k] = c_[k] = d_[k] = 0.0;
        }
    }

    // The lines along row y, margin included: a point at x may be held where all three
    // b x + r are at least 0.
    struct Row {
        double b[3];
        double r[3];
        bool mayHold(float x) const
        {
            return (b[0] * x + r[0] >= 0.0) & (b[1] * x + r[1] >= 0.0) & (b[2] * x + r[2] >= 0.0);
        }
    };
    Row row(float y) const
    {
        Row out;
        for (unsigned k = 0; k < 3; ++k) {
            out.b[k] = b_[k];
            out.r[k] = (c_[k] * y + d_[k]) + margin_;
        }
        return out;
    }

private:
    double b_[3], c_[3], d_[3];
    double margin_;
};

// One triangle with its corners at hand, offered to the points of its box.
struct Offer {
    std::uint32_t t;
    MvTriIndices corners;
    MvVec2f p0, p1, p2;
    EdgeLines lines;
    const float* depths;
    float floor;

    void row(const LatticeRange& columns, const float* xs, float y, MvGridHits::Point* points) const
    {
        const EdgeLines::Row edges = lines.row(y);
        for (int i = columns.first; i <= columns.last; ++i) {
            // Beyond the floor the triangle cannot win, as in a lookup: with the near triangles
            // offered first, the mesh's farther layers mostly stop here.
            MvGridHits::Point& best = points[i];
            if (floor > best.depth)
                continue;
            MvTriangleHit hit;
            if (!edges.mayHold(xs[i]) || !mvTriangleHolds(MvVec2f(xs[i], y), t, corners, p0, p1, p2, hit))
                continue;
            const float depth = mvHitDepth(depths, hit);
            if (mvNearer(depth, t, best.depth, best.triangle != MvGridHits::none, best.triangle))
                best = {depth, t};
        }
    }

    void rows(const LatticeRange& rowRange, const LatticeRange& columns, const std::vector<float>& at,
              MvGridHits::Point* points, std::size_t stride) const
    {
        for (int j = rowRange.first; j <= rowRange.last; ++j)
            row(columns, at.data(), at[std::size_t(j)], points + std::size_t(j) * stride);
    }
};

void offerTriangle(const MvTriangleHash& hash, std::uint32_t t, const std::vector<float>& depths,
                   const std::vector<float>& floors, MvGridHits& grid)
{
    const MvVec4f& box = hash.triangleBounds[t];
    const float x0 = box.m[0], y0 = box.m[1], x1 = -box.m[2], y1 = -box.m[3];
    if (!(x0 <= x1 && y0 <= y1))
        return;
    const unsigned side = grid.side;
    const LatticeRange columns = latticeRange(x0, x1, 2 * side), rows = latticeRange(y0, y1, 2 * side);
    if (columns.first > columns.last || rows.first > rows.last)
        return;

    const MvTriIndices& c = hash.triangles[t];
    const MvVec2f &p0 = hash.points[c.m[0]], &p1 = hash.points[c.m[1]], &p2 = hash.points[c.m[2]];
    const Offer offer{t, c, p0, p1, p2, EdgeLines(p0, p1, p2), depths.data(), floors[t]};
    offer.rows(cornersIn(rows), cornersIn(columns), grid.cornerAt, grid.corners.data(), side + 1);
    offer.rows(centresIn(rows), centresIn(columns), grid.centreAt, grid.centres.data(), side);
}

} // namespace

void mvNearestOnGrid(const MvTriangleHash& hash, const std::vector<std::uint32_t>& listed,
                     const std::vector<float>& depths, const std::vector<float>& floors, unsigned side,
                     MvGridHits& grid)
{
    grid.side = side;
    grid.cornerAt.resize(side + 1);
    grid.centreAt.resize(side);
    for (unsigned i = 0; i <= side; ++i)
        grid.cornerAt[i] = float(i) / float(side);
    // A centre is its square's left edge plus half its width, as the sampler's recursion finds it.
    for (unsigned i = 0; i < side; ++i)
        grid.centreAt[i] = grid.cornerAt[i] + (grid.cornerAt[i + 1] - grid.cornerAt[i]) * 0.5f;

    const MvGridHits::Point nothing{FLT_MAX, MvGridHits::none};
    grid.corners.assign(std::size_t(side + 1) * (side + 1), nothing);
    grid.centres.assign(std::size_t(side) * side, nothing);
    for (const std::uint32_t t : listed)
        offerTriangle(hash, t, depths, floors, grid);
}
