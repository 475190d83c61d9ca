/*
 * Stores a landmark set as a plain list of its valid positions and rebuilds the set through the
 * count-based mapping.
 */
#include "ravelfit/model/MvBootPoints.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/model/MvXmlArchive.h"

void MvBootPoints::saveUserPoints(const std::string& path) const
{
    std::vector<UserPoint> list;
    // No index is stored, so loading names the points again from their layout; only 11, 9, 6 or 5
    // points read back.
    for (unsigned i = 0; i < count; ++i)
        if (valid_[i])
            list.push_back(UserPoint{points_[i].x, points_[i].y});
    mvSaveXml(path, list);
}

// A list that no mapping takes is refused rather than read as a set without landmarks.
MvBootPoints MvBootPoints::loadUserPoints(const std::string& path)
{
    std::vector<UserPoint> list;
    mvLoadXml(path, list);
    std::vector<MvUserPoint> points;
    points.reserve(list.size());
    for (const UserPoint& p : list)
        points.push_back(MvUserPoint{p.row, p.column});
    MvBootPoints set;
    const Assignment result = set.setFromUserPoints(points);
    if (result != Assignment::assigned)
        throw MvException(mvAssignmentFailure(result, "file"), path);
    return set;
}
