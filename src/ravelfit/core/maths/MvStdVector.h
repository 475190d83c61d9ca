/*
 * Element-wise differences of 2-D point lists, flat or nested, and the mean of a list of 3-D
 * points. Size and emptiness are checked before any work is done.
 */
#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvMatrixC.h"

#include <vector>

// Element-wise differences of point lists of equal length.
inline std::vector<MvVec2f> operator-(const std::vector<MvVec2f>& a, const std::vector<MvVec2f>& b)
{
    // A mismatch would read past the shorter list, so it is checked before the result is
    // allocated.
    mvCheckInternal(a.size() == b.size(), mvid::listDifferenceSizes);
    std::vector<MvVec2f> result(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        result[i] = a[i] - b[i];
    return result;
}

inline std::vector<std::vector<MvVec2f>> operator-(const std::vector<std::vector<MvVec2f>>& a,
                                                   const std::vector<std::vector<MvVec2f>>& b)
{
    mvCheckInternal(a.size() == b.size(), mvid::listDifferenceSizes);
    std::vector<std::vector<MvVec2f>> result(a.size());
    // Each inner pair goes through the flat overload, which checks the lengths of that pair.
    for (std::size_t i = 0; i < a.size(); ++i)
        result[i] = a[i] - b[i];
    return result;
}

// Component sums in list order divided by the count.
inline MvVec3d mvMean(const std::vector<MvVec3d>& points)
{
    // An empty list would divide a zero sum by a zero count.
    mvCheckInternal(!points.empty(), mvid::meanEmpty);
    MvVec3d sum;
    for (const MvVec3d& p : points)
        sum = sum + p;
    // For example, (0, 0, 0) and (2, 4, 6) sum to (2, 4, 6), and divided by 2 give (1, 2, 3).
    return sum / double(points.size());
}
