/*
 * Twice the area equals any two sides times the sine of the angle between them, so dividing by the
 * two sides at each corner gives that corner's sine.
 */
#include "Slivers.h"

#include <algorithm>

using namespace modelgen;

double smallestSine(const std::vector<Vec3>& p, const Triangle& t)
{
    const double doubleArea = length(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
    double least = 1.0;
    for (int k = 0; k < 3; ++k)
        least =
            std::min(least, doubleArea / (length(p[t[(k + 1) % 3]] - p[t[k]]) * length(p[t[(k + 2) % 3]] - p[t[k]])));
    return least;
}
