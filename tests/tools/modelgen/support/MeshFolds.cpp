/*
 * Finds the largest angle between the normals of two triangles that share an edge, among triangles
 * whose centroids pass `counts`. Each counted triangle files its normal under its directed edges.
 * A later triangle that walks one of those edges the other way is its neighbour and is compared at
 * once; a triangle failing `counts` is never filed, so its edges go unmeasured.
 */
#include "MeshFolds.h"

#include "modelgen/common/Angles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using namespace modelgen;

Fold sharpestFold(const std::vector<Vec3>& p, const std::vector<Triangle>& triangles,
                  const std::function<bool(const Vec3&)>& counts)
{
    std::map<std::pair<int, int>, Vec3> normalByEdge;
    Fold sharpest;
    for (const Triangle& t : triangles) {
        const Vec3 centroid = (p[t[0]] + p[t[1]] + p[t[2]]) * (1.0 / 3.0);
        if (!counts(centroid))
            continue;
        const Vec3 n = normalized(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
        for (int k = 0; k < 3; ++k) {
            const int from = t[k], to = t[(k + 1) % 3];
            const auto other = normalByEdge.find({to, from});
            if (other == normalByEdge.end()) {
                normalByEdge[{from, to}] = n;
                continue;
            }
            // Clamping keeps rounding from pushing the dot product outside acos's domain.
            const double degrees = radiansToDegrees(std::acos(std::clamp(dot(n, other->second), -1.0, 1.0)));
            if (degrees > sharpest.degrees)
                sharpest = {degrees, centroid};
        }
    }
    return sharpest;
}
