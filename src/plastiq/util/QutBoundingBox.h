#pragma once
// Component-wise bounds of point lists: points are 2 or 3 consecutive floats.

#include <cstddef>

// min and max start at point 0; count must be at least 1 (nothing is written for 0).
void qutBoundingBox2(const float (*points)[2], size_t count, float min[2], float max[2]);
void qutBoundingBox3(const float (*points)[3], size_t count, float min[3], float max[3]);
