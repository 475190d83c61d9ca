/*
 * Answers simple queries on a landmark set and turns a count of unnamed points into landmarks by
 * handing them to the mapping for that count. bounds and validCount read the valid flags that the
 * mappings set. The view type that a mapping records becomes a camera pan through mvViewAngle.
 */
#include "ravelfit/model/MvBootPoints.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

#include <algorithm>

const char* mvBootPointName(unsigned index)
{
    mvAssert(index < MvBootPoints::count, mvid::bootPointsName);
    return mvBootPointNames[index];
}

std::size_t MvBootPoints::validCount() const
{
    // assign and readBpt store only 0 or 1, so this is the number of assigned landmarks.
    return std::size_t(std::count_if(valid_.begin(), valid_.end(), [](std::uint8_t v) { return v != 0; }));
}

void MvBootPoints::assign(unsigned index, const MvUserPoint& p)
{
    points_[index] = p;
    valid_[index] = 1;
}

MvBootPoints::Assignment MvBootPoints::setFromUserPoints(const std::vector<MvUserPoint>& points)
{
    // Clearing first means a refused count leaves no landmark valid, while the old positions and
    // view type stay as they were.
    valid_.fill(0);
    switch (points.size()) {
    case 11:
        setFrontal11(points);
        return Assignment::assigned;
    case 9:
        return setProfile9(points) ? Assignment::assigned : Assignment::undecidableProfile;
    case 6:
        setProfile6(points);
        return Assignment::assigned;
    case 5:
        setFrontal5(points);
        return Assignment::assigned;
    default:
        return Assignment::unsupportedCount;
    }
}

MvBootPoints::Bounds MvBootPoints::bounds() const
{
    const MvUserPoint& tip = points_[mvlm::NOSE_TIP];
    Bounds box{float(tip.x), float(tip.y), float(tip.x), float(tip.y)};
    bool first = true;
    for (unsigned i = 0; i < count; ++i) {
        if (!valid_[i])
            continue;
        const float x = float(points_[i].x), y = float(points_[i].y);
        // The first valid landmark replaces the NOSE_TIP start, so an unassigned nose tip left at
        // (0, 0) does not stretch the box.
        if (first) {
            box = {x, y, x, y};
            first = false;
            continue;
        }
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

float MvBootPoints::viewAngle() const
{
    return mvViewAngle(viewType_);
}

float mvViewAngle(std::int32_t viewType)
{
    constexpr float third = 1.0471976f; // pi / 3
    constexpr float half = 1.5707964f;  // pi / 2
    // Left-hand views give positive angles and right-hand views the same angles negated, e.g.
    // profileLeft6 gives 1.5707964 and threeQuarterRight gives -1.0471976; frontal14, frontal11,
    // frontal5 and unset fall to 0.
    switch (viewType) {
    case mvview::threeQuarterLeft:
        return third;
    case mvview::threeQuarterRight:
        return -third;
    case mvview::profileLeft9:
    case mvview::profileLeft6:
        return half;
    case mvview::profileRight9:
    case mvview::profileRight6:
        return -half;
    default:
        return 0.0f;
    }
}

std::string mvAssignmentFailure(MvBootPoints::Assignment result, const std::string& where)
{
    if (result == MvBootPoints::Assignment::undecidableProfile)
        return "Cannot tell which way the profile faces (user points) in " + where;
    return "Invalid number of user points (must be 11 or 9) in " + where;
}
