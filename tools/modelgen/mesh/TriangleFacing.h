#pragma once
// Which way a triangle of the head faces, for winding new triangles outwards.
#include "HeadMesh.h"

#include <vector>

namespace modelgen {

// Whether the triangle faces away from `centre`: every skin triangle faces away from the ray centre, as the
// head is star-shaped around it.
inline bool facesOutward(const std::vector<Vec3>& p, const Triangle& t, const Vec3& centre)
{
    const Vec3 n = cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
    const Vec3 centroid = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
    return dot(n, centroid - centre) >= 0.0;
}

} // namespace modelgen
