#include "NoseUnderside.h"

#include "AngleBracket.h"
#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"
#include "NostrilLining.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace modelgen {

namespace {

// Inside the nose, above and behind the nostrils: its rays look up into the nostrils' openings and still
// meet the lip under the nose from the front.
const Vec3 kLookout{0.0, -2.7, 8.0};
// The chart of directions from the lookout is centred on the nose's underside.
const Vec3 kChartAxis = normalized(Vec3{0.0, -0.75, 1.0});
// Each grid cell of the rectangle is split in kSplit x kSplit: rows of the grid lie 3 mm apart over the nose's
// front and meet its underside in one step, and its columns lie 4 mm apart.
constexpr int kSplit = 2;
// The grid's border and the linings stay where they were found; the lattice relaxes as the grid does, which
// evens out the long cells the lookout's grazing rays leave on the sides of the tip, over the wings and at the
// columella's foot, whose normals would lean unevenly and shade as smears and a dark point under the tip
// (HeadMesh.TheNosesUndersideShadesAsTheSkinFaces). Its row on the lip, below this height, moves only a little:
// following the foot up into the corner under the nose, it would bridge the philtrum's groove; held still, it
// would leave the foot jutting out over it.
constexpr double kOnTheLipBelow = -4.78;

// Stereographic chart of unit directions round kChartAxis: smooth and one-to-one but for the opposite direction,
// so that blending places in it blends directions without a seam.
struct Chart {
    Vec3 u{1.0, 0.0, 0.0};
    Vec3 v = normalized(cross(kChartAxis, Vec3{1.0, 0.0, 0.0}));
    std::array<double, 2> of(const Vec3& d) const
    {
        const double w = 1.0 + dot(d, kChartAxis);
        return {dot(d, u) / w, dot(d, v) / w};
    }
    Vec3 direction(const std::array<double, 2>& c) const
    {
        const double r2 = c[0] * c[0] + c[1] * c[1];
        return (u * (2.0 * c[0]) + v * (2.0 * c[1]) + kChartAxis * (1.0 - r2)) * (1.0 / (1.0 + r2));
    }
};

// Where the ray from the lookout leaves the head for open air: through a nostril's opening onto its floor,
// but across a nostril to the wing beyond it, whose outer side would otherwise be lost behind the hollow.
Vec3 exitToOpenAir(const Vec3& dir)
{
    constexpr double kStep = 0.02, kReach = 12.0;
    constexpr double kOpenAir = 0.9; // longer than any hollow's width along a ray
    double inside = 0.0, outside = kReach;
    for (double t = kStep; t < kReach && t < outside + kOpenAir; t += kStep) {
        if (headField(kLookout + dir * t) < 0.0) {
            inside = t;
            outside = kReach;
        } else if (outside == kReach) {
            outside = t;
        }
    }
    constexpr int kHalvings = 30;
    return skinCrossing(kLookout, dir, inside, outside, kHalvings);
}

// The lattice over the rectangle: (kSplit * columns + 1) x (kSplit * rows + 1) points, of which the inner
// ones are the patch's vertices.
class Lattice {
public:
    explicit Lattice(const PatchFrame& frame)
        : frame_(frame), width_(kSplit * frame.columns), height_(kSplit * frame.rows)
    {
        // The chart places of the grid's own rays along the rectangle's four sides.
        const auto side = [&](int a, int b) {
            return chart_.of(normalized(outerSurfacePoint(anatomy::rayCentre, rayDirection(param(a, b))) - kLookout));
        };
        for (int a = 0; a <= width_; ++a) {
            top_.push_back(side(a, 0));
            bottom_.push_back(side(a, height_));
        }
        for (int b = 0; b <= height_; ++b) {
            left_.push_back(side(0, b));
            right_.push_back(side(width_, b));
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    GridParam param(int a, int b) const
    {
        const double fa = static_cast<double>(a) / width_, fb = static_cast<double>(b) / height_;
        return {frame_.first.t + fa * (frame_.last.t - frame_.first.t),
                frame_.first.s + fb * (frame_.last.s - frame_.first.s)};
    }
    // Normalised place in the rectangle, both coordinates in [0, 1].
    std::array<double, 2> place(const GridParam& g) const
    {
        return {(g.t - frame_.first.t) / (frame_.last.t - frame_.first.t),
                (g.s - frame_.first.s) / (frame_.last.s - frame_.first.s)};
    }
    // The point of the skin for an inner lattice point: a transfinite blend of the four sides' chart places,
    // cast from the lookout.
    Vec3 sample(int a, int b) const
    {
        const double fa = static_cast<double>(a) / width_, fb = static_cast<double>(b) / height_;
        std::array<double, 2> c{};
        for (int k = 0; k < 2; ++k)
            c[k] = (1 - fb) * top_[a][k] + fb * bottom_[a][k] + (1 - fa) * left_[b][k] + fa * right_[b][k] -
                   ((1 - fa) * (1 - fb) * top_[0][k] + fa * (1 - fb) * top_[width_][k] + (1 - fa) * fb * bottom_[0][k] +
                    fa * fb * bottom_[width_][k]);
        return exitToOpenAir(chart_.direction(c));
    }

private:
    const PatchFrame& frame_;
    int width_, height_;
    Chart chart_;
    std::vector<std::array<double, 2>> top_, bottom_, left_, right_;
};

struct Corner {
    int vertex;
    std::array<double, 2> place;
};

double signedArea(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// A rectangle of lattice cells, columns a0..a1 and rows b0..b1, whose inner points a nostril's lining
// replaces.
struct Hole {
    int a0, a1, b0, b1;
    bool removes(int a, int b) const { return a > a0 && a < a1 && b > b0 && b < b1; }
    bool holds(int a, int b) const { return a >= a0 && a < a1 && b >= b0 && b < b1; }
    // The lattice points round it.
    std::vector<std::array<int, 2>> loop() const
    {
        std::vector<std::array<int, 2>> points;
        for (int a = a0; a < a1; ++a)
            points.push_back({a, b0});
        for (int b = b0; b < b1; ++b)
            points.push_back({a1, b});
        for (int a = a1; a > a0; --a)
            points.push_back({a, b1});
        for (int b = b1; b > b0; --b)
            points.push_back({a0, b});
        return points;
    }
};

class PatchBuilder {
public:
    PatchBuilder(const PatchFrame& frame, int firstVertex) : frame_(frame), lattice_(frame), first_(firstVertex) {}
    NosePatch build();

private:
    int vertexAt(int a, int b) const { return first_ + index_[b * (lattice_.width() + 1) + a]; }
    Corner corner(int vertex) const { return {vertex, lattice_.place(patch_.params[vertex - first_])}; }
    void sampleLattice();
    void cutHoles();
    void add(const Corner& p, const Corner& q, const Corner& r);
    void addBothSides(int p, int q, int r);
    void joinBorder();
    void fillLattice();
    void lineNostrils();
    void addLiningVertices(const std::vector<Vec3>& points, const std::vector<GridParam>& params);

    const PatchFrame& frame_;
    Lattice lattice_;
    int first_;
    std::vector<Vec3> samples_; // at every lattice point, row by row
    std::vector<int> index_;    // of each inner lattice point among the patch's vertices, -1 where a hole is
    Hole left_{}, right_{};     // the nostrils' holes, left (x > 0) and its mirror image
    NosePatch patch_;
};

// Triangles are wound one way in the rectangle's parameters, which, with s running down the face, is
// outwards for the skin.
void PatchBuilder::add(const Corner& p, const Corner& q, const Corner& r)
{
    if (signedArea(p.place, q.place, r.place) > 0.0)
        patch_.triangles.push_back({p.vertex, r.vertex, q.vertex});
    else
        patch_.triangles.push_back({p.vertex, q.vertex, r.vertex});
}

// A triangle of the left nostril's lining and its mirror image round the right one.
void PatchBuilder::addBothSides(int p, int q, int r)
{
    add(corner(p), corner(q), corner(r));
    const auto mirror = [&](int v) { return first_ + patch_.mirror[v - first_]; };
    add(corner(mirror(p)), corner(mirror(q)), corner(mirror(r)));
}

// The right half (a < w / 2, the subject's right) is sampled and the left is its mirror image, so that the
// patch is exactly symmetric.
void PatchBuilder::sampleLattice()
{
    const int w = lattice_.width(), h = lattice_.height();
    samples_.assign((w + 1) * (h + 1), Vec3{});
    for (int b = 1; b < h; ++b)
        for (int a = 1; a <= w / 2; ++a) {
            samples_[b * (w + 1) + a] = lattice_.sample(a, b);
            samples_[b * (w + 1) + w - a] = mirrored(samples_[b * (w + 1) + a]);
        }
}

// Each nostril's hole reaches from the midline to two lattice steps beyond the points that lie inside the
// nostril, so that its lining runs out over the rim onto the underside before it meets the lattice.
void PatchBuilder::cutHoles()
{
    constexpr int kMargin = 2;
    const int w = lattice_.width(), h = lattice_.height();
    int a1 = w / 2, b0 = h, b1 = 0;
    for (int b = 1; b < h; ++b)
        for (int a = w / 2 + 1; a < w; ++a)
            if (nostrilDepth(samples_[b * (w + 1) + a]) > 0.0) {
                a1 = std::max(a1, a + kMargin);
                b0 = std::min(b0, b - kMargin);
                b1 = std::max(b1, b + kMargin);
            }
    if (b0 > b1)
        throw std::runtime_error("no point of the nose's lattice lies inside a nostril");
    left_ = {w / 2, std::min(a1, w - 1), std::max(b0, 1), std::min(b1, h - 1)};
    right_ = {w - left_.a1, w - left_.a0, left_.b0, left_.b1};
    index_.assign((w + 1) * (h + 1), -1);
    for (int b = 1; b < h; ++b)
        for (int a = 1; a < w; ++a)
            if (!left_.removes(a, b) && !right_.removes(a, b)) {
                index_[b * (w + 1) + a] = static_cast<int>(patch_.positions.size());
                patch_.positions.push_back(samples_[b * (w + 1) + a]);
                patch_.params.push_back(lattice_.param(a, b));
            }
    for (int b = 1; b < h; ++b)
        for (int a = 1; a < w; ++a)
            if (index_[b * (w + 1) + a] >= 0)
                patch_.mirror.push_back(index_[b * (w + 1) + w - a]);
}

// The grid's border vertices and the lattice's outermost inner ring are zipped together side by side, corner
// to corner: each step advances along the chain whose next point lies nearer the side's start.
void PatchBuilder::joinBorder()
{
    const int w = lattice_.width(), h = lattice_.height();
    std::map<std::pair<int, int>, int> border; // by lattice point
    for (const BorderVertex& v : frame_.border) {
        const std::array<double, 2> at = lattice_.place(v.param);
        border[{static_cast<int>(std::lround(at[0] * w)), static_cast<int>(std::lround(at[1] * h))}] = v.vertex;
    }
    // A side of a ring, from its corner (a, b) in steps (da, db), with each point's share of the way along.
    const auto side = [&](bool outer, int a, int b, int da, int db, int steps) {
        std::vector<std::pair<double, Corner>> chain;
        for (int k = 0; k <= steps; ++k) {
            const int pa = a + k * da, pb = b + k * db;
            if (outer && !border.count({pa, pb}))
                continue; // the grid's border has a vertex only every kSplit lattice points
            const int vertex = outer ? border.at({pa, pb}) : vertexAt(pa, pb);
            chain.push_back({static_cast<double>(k) / steps, Corner{vertex, lattice_.place(lattice_.param(pa, pb))}});
        }
        return chain;
    };
    struct Side {
        int a, b, da, db; // the outer corner it starts from and its direction
    };
    const Side sides[] = {{0, 0, 1, 0}, {w, 0, 0, 1}, {w, h, -1, 0}, {0, h, 0, -1}};
    for (const Side& s : sides) {
        const int steps = s.da != 0 ? w : h;
        const auto outer = side(true, s.a, s.b, s.da, s.db, steps);
        // The inner ring's corner lies one lattice step in from the outer one along both axes.
        const int ia = s.a + (s.a == 0 ? 1 : -1), ib = s.b + (s.b == 0 ? 1 : -1);
        const auto inner = side(false, ia, ib, s.da, s.db, steps - 2);
        size_t i = 0, j = 0;
        while (i + 1 < outer.size() || j + 1 < inner.size()) {
            if (j + 1 == inner.size() || (i + 1 < outer.size() && outer[i + 1].first <= inner[j + 1].first)) {
                add(outer[i].second, outer[i + 1].second, inner[j].second);
                ++i;
            } else {
                add(outer[i].second, inner[j + 1].second, inner[j].second);
                ++j;
            }
        }
    }
}

// The lattice's cells are cut along the diagonal whose middle lies nearer the skin, the right half as the
// mirror image of the left, so that a wall between rows is not cut into teeth.
void PatchBuilder::fillLattice()
{
    const int w = lattice_.width(), h = lattice_.height();
    const auto latticeCorner = [&](int a, int b) {
        return Corner{vertexAt(a, b), lattice_.place(lattice_.param(a, b))};
    };
    const auto position = [&](int a, int b) { return samples_[b * (w + 1) + a]; };
    const auto deviation = [&](int a0, int b0, int a1, int b1) {
        return std::abs(headField((position(a0, b0) + position(a1, b1)) * 0.5));
    };
    for (int b = 1; b + 1 < h; ++b)
        for (int a = 1; a + 1 < w; ++a) {
            if (left_.holds(a, b) || right_.holds(a, b))
                continue;
            // The mirror image of cell a is cell w - 1 - a, and of its cut from (a, b) to (a + 1, b + 1) the
            // cut from (a + 1, b) to (a, b + 1).
            const int left = std::min(a, w - 1 - a);
            const bool falling = deviation(left, b, left + 1, b + 1) <= deviation(left + 1, b, left, b + 1);
            const bool cutFalling = a == left ? falling : !falling;
            const Corner p = latticeCorner(a, b), q = latticeCorner(a + 1, b), r = latticeCorner(a + 1, b + 1),
                         s = latticeCorner(a, b + 1);
            if (cutFalling) {
                add(p, q, r);
                add(p, r, s);
            } else {
                add(p, q, s);
                add(q, r, s);
            }
        }
}

// Each nostril's hole is filled by its lining, zipped to the hole's loop of lattice points. The lining's
// texture parameters run straight from the hole's middle towards the loop at each section's angle.
void PatchBuilder::lineNostrils()
{
    const NostrilAngle angle;
    std::vector<int> loop;
    for (const auto& [a, b] : left_.loop())
        loop.push_back(vertexAt(a, b));
    const auto at = [&](int v) { return patch_.positions[v - first_]; };
    std::sort(loop.begin(), loop.end(), [&](int p, int q) { return angle(at(p)) < angle(at(q)); });
    std::vector<Vec3> loopPoints;
    std::vector<double> loopAngles;
    for (int v : loop) {
        loopPoints.push_back(at(v));
        loopAngles.push_back(angle(at(v)));
    }
    const NostrilLining lining = lineLeftNostril(loopPoints);
    const auto towards = [](const GridParam& p, const GridParam& q, double f) {
        return GridParam{p.t + (q.t - p.t) * f, p.s + (q.s - p.s) * f};
    };
    // The loop's parameters at an angle, between its two points either side of it.
    const auto loopParam = [&](double turn) {
        const AngleBracket between = bracketAngle(loopAngles, turn);
        return towards(patch_.params[loop[between.before] - first_], patch_.params[loop[between.after] - first_],
                       between.share);
    };
    const GridParam middle = lattice_.param((left_.a0 + left_.a1) / 2, (left_.b0 + left_.b1) / 2);
    std::vector<Vec3> points{lining.pole};
    std::vector<GridParam> params{middle};
    for (size_t k = 0; k < lining.rings.size(); ++k)
        for (size_t m = 0; m < lining.angles.size(); ++m) {
            points.push_back(lining.rings[k][m]);
            params.push_back(towards(middle, loopParam(lining.angles[m]), lining.textureShares[k][m]));
        }
    const int first = first_ + static_cast<int>(patch_.positions.size());
    addLiningVertices(points, params);
    for (const Triangle& t : liningTriangles(lining, first, loop, loopPoints))
        addBothSides(t[0], t[1], t[2]);
}

// The left lining's vertices, then the right one's mirror images in the same order; relaxing leaves both be,
// as they already lie where their sections put them.
void PatchBuilder::addLiningVertices(const std::vector<Vec3>& points, const std::vector<GridParam>& params)
{
    const int first = static_cast<int>(patch_.positions.size()), count = static_cast<int>(points.size());
    for (int v = 0; v < count; ++v) {
        patch_.mirror.push_back(first + count + v);
        patch_.positions.push_back(points[v]);
        patch_.params.push_back(params[v]);
    }
    for (int v = 0; v < count; ++v) {
        patch_.mirror.push_back(first + v);
        patch_.positions.push_back(mirrored(points[v]));
        patch_.params.push_back({frame_.first.t + frame_.last.t - params[v].t, params[v].s});
    }
    for (int v = first; v < first + 2 * count; ++v)
        patch_.pinned.push_back(first_ + v);
}

NosePatch PatchBuilder::build()
{
    sampleLattice();
    cutHoles();
    for (const BorderVertex& v : frame_.border)
        patch_.pinned.push_back(v.vertex);
    for (size_t k = 0; k < patch_.positions.size(); ++k)
        if (patch_.positions[k].y < kOnTheLipBelow)
            patch_.onTheLip.push_back(first_ + static_cast<int>(k));
    joinBorder();
    fillLattice();
    lineNostrils();
    return patch_;
}

} // namespace

std::vector<Vec3> noseUndersideOutline()
{
    // The wings' outer sides, the nose's front above the tip and the lip under the nose.
    constexpr Vec3 kLeftWing{2.0, -4.0, 8.5}, kRightWing{-2.0, -4.0, 8.5}, kAboveTip{0.0, -2.95, 10.8};
    constexpr Vec3 kUnderNose{0.0, -4.9, 8.8};
    return {kLeftWing, kRightWing, kAboveTip, kUnderNose};
}

NosePatch buildNoseUnderside(const PatchFrame& frame, int firstVertex)
{
    return PatchBuilder(frame, firstVertex).build();
}

} // namespace modelgen
