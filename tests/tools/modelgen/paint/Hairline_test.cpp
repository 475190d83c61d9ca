#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/paint/EyeDiscs.h"
#include "modelgen/paint/FaceRegions.h"
#include "modelgen/shape/HeadShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

using namespace modelgen;

namespace {

// A point of the hairline as a texture of the skin draws it, where the hair's cover, filtered bilinearly
// between texels, is one half: where on the skin it lies, how wide the edge is there (cm: the width of a
// straight ramp from hair to skin as steep as the cover is across the line) and by how much the cover changes
// from texel to texel across it.
struct LinePoint {
    Vec3 at;
    double width = 0.0;
    double step = 0.0;
};

double lengthOf(const std::vector<LinePoint>& line)
{
    double sum = 0.0;
    for (size_t k = 1; k < line.size(); ++k)
        sum += length(line[k].at - line[k - 1].at);
    return sum;
}

// The hairline on the left side of the head, traced cell by cell over a layout's texels (marching squares)
// and chained into lines. A cell is traced only if its four texels lie on the skin near one another: the
// layout's seams join texels of distant skin.
class PaintedHairline {
public:
    explicit PaintedHairline(const TexelSurface& surface) : s_(surface), cover_(surface.points.size())
    {
        for (size_t i = 0; i < cover_.size(); ++i)
            cover_[i] = paint::hair(s_.points[i]);
        for (int y = 0; y + 1 < s_.side; ++y)
            for (int x = 0; x + 1 < s_.side; ++x)
                if (onLeftSkin(x, y))
                    traceCell(x, y);
    }

    // The longest line, in order along it.
    std::vector<LinePoint> longestLine() const
    {
        std::vector<LinePoint> longest;
        std::map<long, bool> used;
        for (const auto& [start, next] : links_)
            if (!used[start] && next.size() == 1) {
                const std::vector<LinePoint> line = walk(start, used);
                if (lengthOf(line) > lengthOf(longest))
                    longest = line;
            }
        return longest;
    }

private:
    double cover(int x, int y) const { return cover_[size_t(y) * s_.side + x]; }
    const Vec3& point(int x, int y) const { return s_.points[size_t(y) * s_.side + x]; }

    bool onLeftSkin(int x, int y) const
    {
        constexpr double kFarthestNeighbour = 0.8; // cm
        for (int k = 0; k < 4; ++k) {
            const int cx = x + (k & 1), cy = y + (k >> 1);
            if (inEyeStrip(cy, s_.side) || !s_.covered[size_t(cy) * s_.side + cx] || point(cx, cy).x < 0.5 ||
                length(point(cx, cy) - point(x, y)) > kFarthestNeighbour)
                return false;
        }
        return true;
    }

    // The cover's steepness over the skin in the cell, from its change along the texel axes and the skin's:
    // with the cell's axes px, py and metric G = [a b; b c], the squared slope is h' G^-1 h.
    double edgeWidth(int x, int y) const
    {
        const double hx = 0.5 * (cover(x + 1, y) - cover(x, y) + cover(x + 1, y + 1) - cover(x, y + 1));
        const double hy = 0.5 * (cover(x, y + 1) - cover(x, y) + cover(x + 1, y + 1) - cover(x + 1, y));
        const Vec3 px = (point(x + 1, y) - point(x, y) + point(x + 1, y + 1) - point(x, y + 1)) * 0.5;
        const Vec3 py = (point(x, y + 1) - point(x, y) + point(x + 1, y + 1) - point(x + 1, y)) * 0.5;
        const double a = dot(px, px), b = dot(px, py), c = dot(py, py);
        const double slope2 = (c * hx * hx - 2.0 * b * hx * hy + a * hy * hy) / (a * c - b * b);
        return 1.0 / std::sqrt(std::max(slope2, 1e-12));
    }

    // A cell that the line crosses through two of its sides joins the crossings on them; a saddle, crossed
    // on all four, is left out. Sides are numbered twice their first texel's index, plus one going down.
    void traceCell(int x, int y)
    {
        const int sx[4] = {x, x + 1, x, x}, sy[4] = {y, y, y + 1, y};
        const bool down[4] = {false, true, false, true};
        std::vector<long> ends;
        for (int k = 0; k < 4; ++k) {
            const double a = cover(sx[k], sy[k]);
            const double b = down[k] ? cover(sx[k], sy[k] + 1) : cover(sx[k] + 1, sy[k]);
            if ((a < 0.5) == (b < 0.5))
                continue;
            const Vec3& p = point(sx[k], sy[k]);
            const Vec3& q = down[k] ? point(sx[k], sy[k] + 1) : point(sx[k] + 1, sy[k]);
            const double f = (0.5 - a) / (b - a);
            const long id = 2 * (long(sy[k]) * s_.side + sx[k]) + (down[k] ? 1 : 0);
            points_[id] = {p + (q - p) * f, edgeWidth(x, y), std::abs(b - a)};
            ends.push_back(id);
        }
        if (ends.size() == 2) {
            links_[ends[0]].push_back(ends[1]);
            links_[ends[1]].push_back(ends[0]);
        }
    }

    std::vector<LinePoint> walk(long node, std::map<long, bool>& used) const
    {
        std::vector<LinePoint> line;
        for (long from = -1; node >= 0;) {
            used[node] = true;
            line.push_back(points_.at(node));
            long to = -1;
            for (long n : links_.at(node))
                if (n != from && !used[n])
                    to = n;
            from = node;
            node = to;
        }
        return line;
    }

    const TexelSurface& s_;
    std::vector<double> cover_;
    std::map<long, LinePoint> points_;
    std::map<long, std::vector<long>> links_;
};

// Points every `step` cm of skin along a line.
std::vector<Vec3> evenlyAlong(const std::vector<LinePoint>& line, double step)
{
    std::vector<Vec3> out{line.front().at};
    double along = step;
    for (size_t k = 1; k < line.size(); ++k) {
        const Vec3 a = line[k - 1].at, b = line[k].at;
        const double span = length(b - a);
        for (; along <= span; along += step)
            out.push_back(a + (b - a) * (along / span));
        along -= span;
    }
    return out;
}

double degreesBetween(const Vec3& a, const Vec3& b)
{
    return radiansToDegrees(std::acos(std::clamp(dot(normalized(a), normalized(b)), -1.0, 1.0)));
}

// The skin seen along the left ear's plate's normal from outside, at (across, along) the plate: behind the
// ear's outline, where it stands off, the head's skin. Found in steps from 4 cm out, then by halving the last.
Vec3 skinOverThePlate(double across, double along)
{
    const EarAxes& ear = leftEarAxes();
    const Vec3 above = ear.canal + ear.back * across + ear.up * along + ear.out * 4.0;
    constexpr double kStep = 0.05, kDeepest = 9.0;
    double in = 0.0;
    while (headField(above - ear.out * in) > 0.0)
        if ((in += kStep) > kDeepest)
            throw std::runtime_error("no skin under the ear's plate");
    return skinCrossing(above, ear.out * -1.0, in, std::max(in - kStep, 0.0), 30);
}

struct Layout {
    const char* name;
    const TexelSurface& surface;
};

std::vector<Layout> layouts()
{
    return {{"modes' layout (256)", sharedModel().surface256}, {"display texture (512)", sharedModel().surface512}};
}

} // namespace

// The hair's edge runs as one curve from the middle of the forehead, back at the temples, down in front of the
// ear as the sideburn, round above and behind the ear to the middle of the nape, as both texture layouts draw
// it, and it turns no sharper than a circle of about 4 mm: over the 2 mm before and after each point of it,
// its direction turns by at most 55 degrees. Drawn by height over azimuth between a few knots, it turned by
// 79 degrees at a corner of the sideburn, and in the modes' layout it broke off above the ear, where it ran
// over texels a centimetre apart round the free ear and showed there as square steps.
TEST(Hairline, RunsAsOneCurveWithoutCornersFromTheForeheadToTheNape)
{
    constexpr double kStep = 0.1, kMostTurn = 55.0;
    for (const Layout& layout : layouts()) {
        const std::vector<LinePoint> line = PaintedHairline(layout.surface).longestLine();
        ASSERT_GT(line.size(), 2u) << layout.name;
        const LinePoint& front = line.front().at.z > line.back().at.z ? line.front() : line.back();
        const LinePoint& back = line.front().at.z > line.back().at.z ? line.back() : line.front();
        EXPECT_LT(front.at.x, 1.0) << layout.name << ": starts " << front.at.x << " cm from the forehead's middle";
        EXPECT_GT(front.at.z, 5.0) << layout.name;
        EXPECT_LT(back.at.x, 1.0) << layout.name << ": ends " << back.at.x << " cm from the nape's middle";
        EXPECT_LT(back.at.z, -5.0) << layout.name;
        const std::vector<Vec3> even = evenlyAlong(line, kStep);
        double sharpest = 0.0;
        Vec3 where{};
        for (size_t k = 2; k + 2 < even.size(); ++k) {
            const double turn = degreesBetween(even[k] - even[k - 2], even[k + 2] - even[k]);
            if (turn > sharpest) {
                sharpest = turn;
                where = even[k];
            }
        }
        EXPECT_LE(sharpest, kMostTurn) << layout.name << ": at " << where.x << ", " << where.y << ", " << where.z;
    }
}

// All along the hairline the hair thins out to bare skin over a few millimetres: on the display texture its
// edge is 2 to 9 mm wide, and in both layouts the cover changes by at most
// 0.6 from texel to texel across it, so that filtering draws a ramp and not a stair of texels. Drawn with an
// edge 7 mm high, the steep front and back of the sideburn were 1 mm wide and jumped from hair to skin in one
// texel.
TEST(Hairline, HairThinsOutOverAFewMillimetresAndTexelsAcrossTheLine)
{
    constexpr double kLeastWidth = 0.2, kMostWidth = 0.9, kMostStep = 0.6, kSideOfTheHead = 3.0;
    const auto where = [](const LinePoint& p) {
        return ::testing::Message() << "at " << p.at.x << ", " << p.at.y << ", " << p.at.z;
    };
    for (const Layout& layout : layouts()) {
        const std::vector<LinePoint> line = PaintedHairline(layout.surface).longestLine();
        ASSERT_FALSE(line.empty()) << layout.name;
        // The middle of the forehead is left out: there the line runs along the texels' rows, which draw it
        // straight however few of them it spans.
        const auto byStep = [](const LinePoint& a, const LinePoint& b) {
            return (a.at.x > kSideOfTheHead ? a.step : 0.0) < (b.at.x > kSideOfTheHead ? b.step : 0.0);
        };
        const LinePoint& steepest = *std::max_element(line.begin(), line.end(), byStep);
        EXPECT_LE(steepest.step, kMostStep) << layout.name << " " << where(steepest);
        if (layout.surface.side != 2 * anatomy::textureSide)
            continue;
        const auto byWidth = [](const LinePoint& a, const LinePoint& b) { return a.width < b.width; };
        const auto [narrowest, widest] = std::minmax_element(line.begin(), line.end(), byWidth);
        EXPECT_GE(narrowest->width, kLeastWidth) << where(*narrowest);
        EXPECT_LE(widest->width, kMostWidth) << where(*widest);
    }
}

// Above and behind the ear the hair comes to within a few millimetres of where the ear stands off the head:
// along the skin, out from the ear's outline seen along its plate's normal, it covers half the skin within
// 7 mm from the back of the ear over its top to the front of the top. A line kept clear of the ear block's
// coarse texels leaves 9 to 10 mm of bare skin behind the ear, 12 to 14 above its back and over 2 cm above its
// top.
TEST(Hairline, ComesRoundTheEarToWithinAFewMillimetresOfIt)
{
    constexpr double kMostBare = 0.7, kStep = 0.02, kFarthest = 2.0;
    const EarPlateOval& o = kEarPlateOval;
    for (double degrees = -15.0; degrees <= 135.0; degrees += 15.0) {
        // Out from the oval's point at this angle along its normal in the plate.
        const double a = degreesToRadians(degrees);
        const double nu = std::cos(a) / o.halfWidth, nv = std::sin(a) / o.halfLength, n = std::hypot(nu, nv);
        const auto skinAt = [&](double out) {
            return skinOverThePlate(o.centreU + o.halfWidth * std::cos(a) + out * nu / n,
                                    o.centreV + o.halfLength * std::sin(a) + out * nv / n);
        };
        double bare = 0.0;
        Vec3 last = skinAt(kStep);
        for (double out = 2.0 * kStep; paint::hair(last) < 0.5 && bare < kFarthest; out += kStep) {
            const Vec3 next = skinAt(out);
            bare += length(next - last);
            last = next;
        }
        EXPECT_LE(bare, kMostBare) << degrees << " degrees round the ear from its back";
    }
}
