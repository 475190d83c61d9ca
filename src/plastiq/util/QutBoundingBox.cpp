/*
 * Both bounding-box functions call one template that seeds min and max from point 0, then widens
 * them component by component; for points {1,5} and {3,2} the result is min {1,2}, max {3,5}.
 */
#include "plastiq/util/QutBoundingBox.h"

#include <algorithm>

namespace {

template <size_t N>
void boundingBox(const float (*points)[N], size_t count, float* min, float* max)
{
    if (count == 0)
        return;
    std::copy_n(points[0], N, min);
    std::copy_n(points[0], N, max);
    for (size_t i = 1; i < count; ++i)
        for (size_t k = 0; k < N; ++k) {
            min[k] = std::min(min[k], points[i][k]);
            max[k] = std::max(max[k], points[i][k]);
        }
}

} // namespace

void qutBoundingBox2(const float (*points)[2], size_t count, float min[2], float max[2])
{
    boundingBox<2>(points, count, min, max);
}

void qutBoundingBox3(const float (*points)[3], size_t count, float min[3], float max[3])
{
    boundingBox<3>(points, count, min, max);
}
