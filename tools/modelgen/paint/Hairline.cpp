#include "Hairline.h"
#include "modelgen/shape/SolidPrimitives.h"

#include "modelgen/common/Angles.h"
#include "modelgen/common/SegmentFoot.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace modelgen::paint {

namespace {

// The line is drawn on a chart of the side of the head: arc round the vertical axis through the skull at the
// head's radius by the temples and the ears, and height. Distances across it are then close to the skin's.
constexpr double kChartRadius = 8.0;
constexpr double kAxisZ = -1.7;

struct ChartPoint {
    double arc, y;
    double halfEdge; // half the width over which the hair thins out across the line
};

struct CourseKnot {
    double degrees, y, halfEdge;
};

// The line's course by degrees of azimuth (0 at the face, 180 at the back): high on the forehead, back and
// down at the temples, the sideburn's front edge leaning back down to its rounded end, its back edge rising in
// front of the ear, round the ear's top and down behind it about half a centimetre of skin from where the ear
// stands off the head, and back to the nape below the ear. The knots guide a curve through their corners rather
// than lying on it. In front of the ear the hair thins out more gradually, as it does towards the ear; round it
// the ear's block gives the skin texels as close as the head's elsewhere.
constexpr CourseKnot kCourse[] = {{0, 7.3, 0.4},       {22, 7.6, 0.5},      {38, 6.0, 0.5},      {52, 4.5, 0.4},
                                  {60, 3.6, 0.35},     {63, 2.6, 0.3},      {64, 0.5, 0.3},      {64.5, -1.0, 0.3},
                                  {66, -1.8, 0.3},     {72, -1.9, 0.5},     {75.5, -1.2, 0.5},   {77.5, 0.3, 0.4},
                                  {79, 0.75, 0.4},     {81.5, 0.85, 0.4},   {85.5, 1.2, 0.4},    {90.5, 1.75, 0.4},
                                  {95.5, 2.3, 0.4},    {101, 2.3, 0.4},     {106, 2.0, 0.4},     {109.5, 1.5, 0.4},
                                  {112.5, 0.8, 0.45},  {115, 0.0, 0.45},    {116.5, -0.9, 0.45}, {117.2, -1.8, 0.45},
                                  {117.6, -2.7, 0.45}, {118.5, -3.5, 0.45}, {121, -4.2, 0.4},    {125, -4.7, 0.35},
                                  {140, -5.4, 0.3},    {160, -5.9, 0.3},    {180, -6.0, 0.3}};

// Corner cutting rounds the course into a smooth curve; each pass halves the corners' turns.
constexpr int kRoundingPasses = 4;

ChartPoint chartPoint(double degrees, const CourseKnot& k)
{
    return {degreesToRadians(degrees) * kChartRadius, k.y, k.halfEdge};
}

// The course's knots, continued past the face and the back by their mirror images, so that the curve
// crosses both middles level.
std::vector<ChartPoint> mirroredKnots()
{
    std::vector<ChartPoint> points;
    for (size_t k = std::size(kCourse) - 1; k > 0; --k)
        points.push_back(chartPoint(-kCourse[k].degrees, kCourse[k]));
    for (const CourseKnot& k : kCourse)
        points.push_back(chartPoint(k.degrees, k));
    for (size_t k = std::size(kCourse) - 1; k > 0; --k)
        points.push_back(chartPoint(360.0 - kCourse[k - 1].degrees, kCourse[k - 1]));
    return points;
}

ChartPoint between(const ChartPoint& a, const ChartPoint& b, double f)
{
    return {a.arc + (b.arc - a.arc) * f, a.y + (b.y - a.y) * f, a.halfEdge + (b.halfEdge - a.halfEdge) * f};
}

std::vector<ChartPoint> cutCorners(const std::vector<ChartPoint>& line)
{
    std::vector<ChartPoint> out{line.front()};
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const ChartPoint& a = line[k];
        const ChartPoint& b = line[k + 1];
        out.push_back(between(a, b, 0.25));
        out.push_back(between(a, b, 0.75));
    }
    out.push_back(line.back());
    return out;
}

// The rounded course, its arc increasing along it.
const std::vector<ChartPoint>& course()
{
    static const std::vector<ChartPoint> line = [] {
        std::vector<ChartPoint> l = mirroredKnots();
        for (int pass = 0; pass < kRoundingPasses; ++pass)
            l = cutCorners(l);
        return l;
    }();
    return line;
}

// Where q lies against the course: its distance across the line (cm, positive in the hair, at most kReach
// either way) and the half width of the edge at the nearest point of the line.
struct Across {
    double distance, halfEdge;
};

// Beyond this the hair is full or absent whatever the edge's width and wander.
constexpr double kReach = 1.5;

Across across(const ChartPoint& q)
{
    const std::vector<ChartPoint>& line = course();
    // The course's arc grows along it, so the hair lies above the point of it at q's arc, and only its
    // segments within reach of that arc can be nearest.
    const auto byArc = [](const ChartPoint& c, double arc) { return c.arc < arc; };
    const auto over = std::lower_bound(std::next(line.begin()), std::prev(line.end()), q.arc, byArc);
    const ChartPoint& a = *std::prev(over);
    const ChartPoint below = between(a, *over, (q.arc - a.arc) / (over->arc - a.arc));
    const double side = q.y >= below.y ? 1.0 : -1.0;
    Across nearest{kReach, below.halfEdge};
    auto it = std::lower_bound(std::next(line.begin()), line.end(), q.arc - kReach, byArc);
    for (it = std::prev(it); std::next(it) != line.end() && it->arc <= q.arc + kReach; ++it) {
        const ChartPoint& b = *std::next(it);
        const SegmentFoot foot = footOnSegment({q.arc, q.y}, {it->arc, it->y}, {b.arc, b.y});
        const Across c{foot.distance, between(*it, b, foot.segmentShare).halfEdge};
        if (c.distance < nearest.distance)
            nearest = c;
    }
    return {side * nearest.distance, nearest.halfEdge};
}

} // namespace

double hairCover(const Vec3& p)
{
    const Across a = across({std::atan2(std::abs(p.x), p.z - kAxisZ) * kChartRadius, p.y, 0.0});
    // The line wanders about its course: slow bends over a centimetre or two, and finer ones where tufts reach
    // out or fall short. Mirrored points wander alike, as the texture is symmetric.
    const Vec3 s = leftSide(p);
    constexpr double kBends = 0.1, kBendScale = 1.2, kTufts = 0.025, kTuftScale = 0.35;
    constexpr unsigned kBendSeed = 11, kTuftSeed = 12;
    const double wander = kBends * valueNoise(s, kBendScale, kBendSeed) + kTufts * valueNoise(s, kTuftScale, kTuftSeed);
    return smoothstep(-a.halfEdge, a.halfEdge, a.distance + wander);
}

} // namespace modelgen::paint
