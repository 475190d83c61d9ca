/*
 * Names unlabelled points as landmarks from their layout alone, with one mapping for each point
 * count and pose. Each mapping sorts a copy by y to cut the face into bands from top to bottom,
 * then sorts each band by x to tell the sides apart. On frontal views the image's left point is
 * the subject's right. A mapping that succeeds records the view type, and its side test decides
 * which landmarks it fills.
 */
#include "ravelfit/model/MvBootPoints.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

#include <algorithm>
#include <cstdint>

// Every mapping works on copies sorted stably by one coordinate, so points with equal
// coordinates keep the order they had (the caller's order for the first sort), and takes
// ranges of them by position.

namespace {

using Points = std::vector<MvUserPoint>;

// The points are taken by value, so the caller's list keeps its order.
Points byY(Points points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const MvUserPoint& a, const MvUserPoint& b) { return a.y < b.y; });
    return points;
}

Points byX(Points points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const MvUserPoint& a, const MvUserPoint& b) { return a.x < b.x; });
    return points;
}

// Positions first..last, both included.
Points range(const Points& points, std::size_t first, std::size_t last)
{
    // last must be below points.size(); range(p, 6, 9) yields four points.
    return Points(points.begin() + std::ptrdiff_t(first), points.begin() + std::ptrdiff_t(last) + 1);
}

} // namespace

void MvBootPoints::assignInOrder(const Points& points, std::initializer_list<unsigned> landmarks)
{
    std::size_t i = 0;
    for (unsigned landmark : landmarks)
        assign(landmark, points[i++]);
}

void MvBootPoints::setFrontal11(const Points& points)
{
    mvAssert(points.size() == 11, mvid::bootPointsCount11);
    const Points p = byY(points);
    // The largest y is the lowest point. The next four, ordered by x, run from the subject's right
    // jaw to the left jaw.
    assign(mvlm::CHIN_LOWER, p[10]);
    assignInOrder(byX(range(p, 6, 9)),
                  {mvlm::JAW_OUTER_RIGHT, mvlm::MOUTH_RIGHT, mvlm::MOUTH_LEFT, mvlm::JAW_OUTER_LEFT});
    const Points q = byX(range(p, 0, 5));
    assign(mvlm::CHEEKBONE_RIGHT, q[0]);
    assign(mvlm::CHEEKBONE_LEFT, q[5]);
    // Inside the six top points, the inner four split by y: the upper two are the eye centres and
    // the lower two are the nares.
    const Points r = byY(range(q, 1, 4));
    assignInOrder(byX(range(r, 2, 3)), {mvlm::NARE_RIGHT, mvlm::NARE_LEFT});
    assignInOrder(byX(range(r, 0, 1)), {mvlm::EYE_RIGHT_CENTRE, mvlm::EYE_LEFT_CENTRE});
    viewType_ = mvview::frontal11;
}

// The side is decided by the eye corner, the outermost of the three highest points, against
// the nose, the fourth and fifth: a profile facing left has the eye to the right of the nose.
bool MvBootPoints::setProfile9(const Points& points)
{
    mvAssert(points.size() == 9, mvid::bootPointsCount9);
    const Points p = byY(points);
    const Points top = byX(range(p, 0, 2));
    const Points nose = byX(range(p, 3, 4));
    bool facesLeft;
    Points bridge; // the sellion and the nose bridge
    // With top x 100, 120, 200 and nose x 150, 160, the face looks left because 200 > 160, and 100
    // and 120 form the bridge. With top x 150, 155, 158 neither test holds, and nothing is
    // assigned.
    if (top[2].x > nose[1].x) {
        facesLeft = true;
        assign(mvlm::EYE_LEFT_OUTER, top[2]);
        bridge = range(top, 0, 1);
    } else if (top[0].x < nose[0].x) {
        facesLeft = false;
        assign(mvlm::EYE_RIGHT_OUTER, top[0]);
        bridge = range(top, 1, 2);
    } else {
        return false;
    }
    viewType_ = facesLeft ? mvview::profileLeft9 : mvview::profileRight9;
    assignInOrder(byY(bridge), {mvlm::SELLION, mvlm::NOSE_BRIDGE});
    // Facing left, the tip is the nose point nearer the image's left, and the chin lies left of
    // the throat.
    assign(mvlm::NOSE_TIP, facesLeft ? nose[0] : nose[1]);
    assign(mvlm::NOSE_BASE, facesLeft ? nose[1] : nose[0]);
    const Points low = byX(range(p, 7, 8));
    assign(mvlm::CHIN, facesLeft ? low[0] : low[1]);
    assign(mvlm::THROAT_TOP, facesLeft ? low[1] : low[0]);
    assign(mvlm::LIP_TIP_UPPER, p[5]);
    assign(mvlm::LIP_TIP_LOWER, p[6]);
    return true;
}

void MvBootPoints::setProfile6(const Points& points)
{
    mvAssert(points.size() == 6, mvid::bootPointsCount6);
    const Points p = byY(points);
    assign(mvlm::NOSE_TIP, p[2]);
    // A nose tip with the same x as the mouth counts as facing right.
    const bool facesLeft = p[2].x < p[3].x;
    assign(facesLeft ? mvlm::MOUTH_LEFT : mvlm::MOUTH_RIGHT, p[3]);
    viewType_ = facesLeft ? mvview::profileLeft6 : mvview::profileRight6;
    const Points top = byX(range(p, 0, 1));
    assign(facesLeft ? mvlm::BROW_CENTRE : mvlm::EYE_RIGHT_OUTER, top[0]);
    assign(facesLeft ? mvlm::EYE_LEFT_OUTER : mvlm::BROW_CENTRE, top[1]);
    const Points low = byX(range(p, 4, 5));
    assign(mvlm::CHIN, facesLeft ? low[0] : low[1]);
    assign(mvlm::THROAT_TOP, facesLeft ? low[1] : low[0]);
}

void MvBootPoints::setFrontal5(const Points& points)
{
    mvAssert(points.size() == 5, mvid::bootPointsCount5);
    // This mapping also resets every position to (0, 0), so no earlier position survives.
    points_.fill(MvUserPoint{});
    valid_.fill(0);
    Points p = byY(points);
    // Each pair is swapped only when it is out of order, so the subject's right comes first and
    // ties keep the sorted order.
    if (p[0].x > p[1].x)
        std::swap(p[0], p[1]);
    if (p[3].x > p[4].x)
        std::swap(p[3], p[4]);
    assignInOrder(p,
                  {mvlm::EYE_RIGHT_CENTRE, mvlm::EYE_LEFT_CENTRE, mvlm::NOSE_TIP, mvlm::MOUTH_RIGHT, mvlm::MOUTH_LEFT});
    viewType_ = mvview::frontal5;
}

void MvBootPoints::setThreeQuarter9(const Points& points)
{
    mvAssert(points.size() == 9, mvid::bootPointsCountThreeQuarter);
    const Points p = byY(points);
    assignInOrder(range(p, 7, 8), {mvlm::CHIN, mvlm::THROAT_TOP});
    const Points nose = byX(range(p, 3, 5));
    assign(mvlm::NOSE_BASE, nose[1]);
    const Points eye = byX(range(p, 1, 2));
    // The mean in 64 bits, truncated toward zero as an integer mean is.
    const std::int64_t eyeMean = (std::int64_t(p[1].x) + p[2].x) / 2;
    // Eyes at x 200 and 260 give a mean of 230, and a nose base at 210 picks the left view. Eyes
    // at -3 and 0 give -1.
    if (nose[1].x < eyeMean) {
        viewType_ = mvview::threeQuarterLeft;
        assign(mvlm::BROW_RIGHT, p[0]);
        assign(mvlm::NOSE_TIP, nose[0]);
        assign(mvlm::NARE_LEFT, nose[2]);
        assign(mvlm::EYE_LEFT_INNER, eye[0]);
        assign(mvlm::EYE_LEFT_OUTER, eye[1]);
        assign(mvlm::MOUTH_LEFT, p[6]);
    } else {
        viewType_ = mvview::threeQuarterRight;
        assign(mvlm::BROW_LEFT, p[0]);
        assign(mvlm::NOSE_TIP, nose[2]);
        assign(mvlm::NARE_RIGHT, nose[0]);
        assign(mvlm::EYE_RIGHT_OUTER, eye[0]);
        assign(mvlm::EYE_RIGHT_INNER, eye[1]);
        assign(mvlm::MOUTH_RIGHT, p[6]);
    }
}

void MvBootPoints::setFrontal14(const Points& points)
{
    mvAssert(points.size() == 14, mvid::bootPointsCount14);
    const Points p = byY(points);
    assignInOrder(range(p, 12, 13), {mvlm::CHIN, mvlm::THROAT_TOP});
    assignInOrder(byX(range(p, 0, 3)),
                  {mvlm::EYE_RIGHT_OUTER, mvlm::EYE_RIGHT_INNER, mvlm::EYE_LEFT_INNER, mvlm::EYE_LEFT_OUTER});
    const Points q = byX(range(p, 4, 11));
    assign(mvlm::CHEEKBONE_RIGHT, q[0]);
    assign(mvlm::CHEEKBONE_LEFT, q[7]);
    // The outer two of the eight middle points are the cheekbones. The inner six split by y into
    // four nose points above and two mouth corners below.
    const Points r = byY(range(q, 1, 6));
    assignInOrder(byX(range(r, 4, 5)), {mvlm::MOUTH_RIGHT, mvlm::MOUTH_LEFT});
    const Points t = byX(range(r, 0, 3));
    assign(mvlm::NARE_RIGHT, t[0]);
    assign(mvlm::NARE_LEFT, t[3]);
    // The outer two nose points are the nares; the higher of the inner two is the tip.
    assignInOrder(byY(range(t, 1, 2)), {mvlm::NOSE_TIP, mvlm::NOSE_BASE});
    viewType_ = mvview::frontal14;
}
