/*
 * Finds the nearest triangle a ray crosses by testing every triangle of the mesh with the
 * Moeller-Trumbore crossing and keeping the closest, then turns a hit's corner weights back into a
 * point on the mesh; castFromFront fixes the ray to run along -z.
 */
#include "MeshRay.h"

#include <cmath>

namespace modelgen {

std::optional<TriangleCrossing> crossTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin,
                                              const Vec3& dir)
{
    // Moeller-Trumbore.
    const Vec3 e1 = b - a, e2 = c - a, h = cross(dir, e2);
    const double det = dot(e1, h);
    // A ray nearly parallel to the triangle's plane gives a determinant near zero; dividing by it
    // would blow up. Its sign is not checked, so either side counts.
    if (std::abs(det) < 1e-12)
        return std::nullopt;
    const Vec3 s = origin - a;
    const double u = dot(s, h) / det;
    const Vec3 q = cross(s, e1);
    const double v = dot(dir, q) / det;
    const double dist = dot(e2, q) / det;
    constexpr double kEdge = 1e-9;
    // Crossings at or behind the origin are dropped.
    if (u < -kEdge || v < -kEdge || u + v > 1.0 + kEdge || dist <= 0.0)
        return std::nullopt;
    return TriangleCrossing{dist, u, v};
}

// Against every triangle: the meshes are small and the generator runs once.
std::optional<MeshHit> castRay(const MeshPart& mesh, const Vec3& origin, const Vec3& dir)
{
    std::optional<MeshHit> best;
    for (size_t f = 0; f < mesh.triangles.size(); ++f) {
        const Triangle& t = mesh.triangles[f];
        const std::optional<TriangleCrossing> x =
            crossTriangle(mesh.positions[t[0]], mesh.positions[t[1]], mesh.positions[t[2]], origin, dir);
        // With the strict comparison, a tie keeps the earlier triangle.
        if (x && (!best || x->distance < best->distance))
            best = MeshHit{static_cast<int>(f), {1.0 - x->u - x->v, x->u, x->v}, x->distance};
    }
    return best;
}

std::optional<MeshHit> castFromFront(const MeshPart& mesh, double x, double y)
{
    return castRay(mesh, {x, y, 30.0}, {0.0, 0.0, -1.0});
}

Vec3 pointOf(const MeshPart& mesh, const MeshHit& hit)
{
    const Triangle& t = mesh.triangles[hit.facet];
    return mesh.positions[t[0]] * hit.weights[0] + mesh.positions[t[1]] * hit.weights[1] +
           mesh.positions[t[2]] * hit.weights[2];
}

} // namespace modelgen
