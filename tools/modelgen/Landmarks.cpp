/*
 * Places named landmarks on the head by casting rays at fixed positions chosen per landmark name,
 * and stores each hit as a triangle index plus barycentric weights. mergedHead joins the eye parts
 * onto the skin. placeLandmarks then walks every name in kLandmarkNames and hands each to locate,
 * which picks a ray rule by matching the name string. A name whose ray misses, or that matches no
 * rule, gives no point. surfacePointPosition rebuilds a position from a stored point, so it needs
 * the same merged mesh the point was found on.
 */
#include "Landmarks.h"

#include "Anatomy.h"
#include "EyeOpening.h"
#include "HeadShape.h"
#include "common/LandmarkNames.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace modelgen {

const std::array<const char*, kLandmarkCount> kLandmarkNames = qanLandmarkNames;

namespace {

// The weights are for the triangle's corners 0, 1 and 2 in that order, and distance is measured in
// lengths of the ray's direction.
struct Hit {
    int facet;
    std::array<double, 3> weights;
    double distance;
};

// Nearest triangle hit by the ray (Moeller-Trumbore), either side.
std::optional<Hit> castRay(const MeshPart& mesh, const Vec3& origin, const Vec3& dir)
{
    std::optional<Hit> best;
    for (size_t f = 0; f < mesh.triangles.size(); ++f) {
        const Triangle& t = mesh.triangles[f];
        const Vec3 &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
        const Vec3 e1 = b - a, e2 = c - a, h = cross(dir, e2);
        const double det = dot(e1, h);
        // A determinant near zero means the ray runs parallel to the triangle's plane, and the
        // divisions below would blow up.
        if (std::abs(det) < 1e-12) continue;
        const Vec3 s = origin - a;
        const double u = dot(s, h) / det;
        const Vec3 q = cross(s, e1);
        const double v = dot(dir, q) / det;
        const double dist = dot(e2, q) / det;
        // The sign of det is never checked, so back-facing triangles count too, and dist <= 0
        // drops hits at or behind the origin.
        if (u < 0.0 || v < 0.0 || u + v > 1.0 || dist <= 0.0) continue;
        // Only a strictly nearer hit replaces the current one, so on a tie the earlier facet wins.
        if (!best || dist < best->distance) best = Hit{static_cast<int>(f), {1.0 - u - v, u, v}, dist};
    }
    return best;
}

// The landmark where a ray from in front of the face, parallel to the view axis, meets the head.
std::optional<Hit> fromFront(const MeshPart& mesh, double x, double y)
{
    // With a unit direction the hit's z is 30 minus its distance, which profileExtreme relies on.
    return castRay(mesh, {x, y, 30.0}, {0.0, 0.0, -1.0});
}

std::optional<Hit> fromSide(const MeshPart& mesh, double x, double y, double z)
{
    // Callers pass only ±1 as x, so x just picks the side: the ray starts at x = ±30 and heads
    // back towards the midline.
    const double side = x < 0.0 ? -1.0 : 1.0;
    return castRay(mesh, {30.0 * side, y, z}, {-side, 0.0, 0.0});
}

// The midline profile point of the head between two heights that is furthest forward (most = +1)
// or furthest back (-1), found by casting from the front at fine steps.
std::optional<Hit> profileExtreme(const MeshPart& mesh, double yFrom, double yTo, double most)
{
    std::optional<Hit> best;
    // Starting at -most·∞ means the first hit always wins: for most = +1, z - (-∞) > 0.
    double bestZ = -most * std::numeric_limits<double>::infinity();
    for (double y = yFrom; y <= yTo; y += 0.02) {
        const std::optional<Hit> h = fromFront(mesh, 0.0, y);
        if (!h) continue;
        const double z = 30.0 - h->distance;
        // The comparison is strict, so among equal depths the lowest y sampled is kept.
        if (most * (z - bestZ) > 0.0) {
            bestZ = z;
            best = h;
        }
    }
    return best;
}

// The lowest point of the chin as seen from the front: the ray from below that meets the chin first.
std::optional<Hit> chinLowest(const MeshPart& mesh)
{
    std::optional<Hit> best;
    double bestY = std::numeric_limits<double>::infinity();
    for (double z = 3.0; z <= 9.0; z += 0.05) {
        const std::optional<Hit> up = castRay(mesh, {0.0, -30.0, z}, {0.0, 1.0, 0.0});
        if (!up) continue;
        // The hit point is origin + dir·distance, and dir is a unit vector.
        const Vec3 p = Vec3{0.0, -30.0, z} + Vec3{0.0, 1.0, 0.0} * up->distance;
        // Only the chin's underside, not the neck below it.
        if (p.y > -13.0 && p.y < bestY) {
            bestY = p.y;
            best = up;
        }
    }
    return best;
}

Vec3 eyeRimPoint(double ax, bool upper, bool leftEye)
{
    // The rim point is always taken on the left eye; frontAt mirrors it when the right side is
    // wanted.
    return eyeballPoint({ax, upper ? upperLid(ax) : lowerLid(ax)}, leftEye);
}

// The hit of a ray from the front through a point of the left side, or of its mirror.
std::optional<Hit> frontAt(const MeshPart& mesh, const Vec3& leftPoint, bool leftSide)
{
    // A right-side landmark uses the left point with x negated, so both sides share one rule.
    return fromFront(mesh, leftSide ? leftPoint.x : -leftPoint.x, leftPoint.y);
}

std::optional<Hit> locate(const MeshPart& mesh, int index)
{
    const std::string name = kLandmarkNames[index];
    const bool left = name.find("LEFT") != std::string::npos;
    // LEFT names lie at positive x, and every other name, midline ones included, gets -1.
    const double side = left ? 1.0 : -1.0;
    const double w = anatomy::openingHalfWidth;
    if (name == "BROW_CENTRE") return fromFront(mesh, 0.0, 2.7);
    // BROW_CENTRE must be tested before the BROW_ prefix, or it would take the side brow rule.
    if (name.rfind("BROW_", 0) == 0) return fromFront(mesh, 3.3 * side, 2.3);
    // The corners of the eyes sit just outside the lid opening, on the skin.
    if (name.rfind("EYE_", 0) == 0 && name.find("INNER") != std::string::npos)
        return frontAt(mesh, eyeRimPoint(-w, false, true) + Vec3{-0.06, 0.0, 0.0}, left);
    if (name.rfind("EYE_", 0) == 0 && name.find("OUTER") != std::string::npos)
        return frontAt(mesh, eyeRimPoint(w, false, true) + Vec3{0.06, 0.0, 0.0}, left);
    // Every name containing CENTRE that gets this far uses the eye centre, so it must come before
    // the lid rules.
    if (name.find("CENTRE") != std::string::npos) return frontAt(mesh, anatomy::leftEyeCentre, left);
    if (name.rfind("EYE_LID_UPPER", 0) == 0) return frontAt(mesh, eyeRimPoint(0.0, true, true) + Vec3{0.0, 0.04, 0.0}, left);
    if (name.rfind("EYE_LID_LOWER", 0) == 0) return frontAt(mesh, eyeRimPoint(0.0, false, true) + Vec3{0.0, -0.04, 0.0}, left);
    if (name.rfind("CHEEKBONE", 0) == 0) return fromSide(mesh, side, -1.6, 3.6);
    if (name.rfind("JAW_OUTER", 0) == 0) return fromSide(mesh, side, -8.4, 0.8);
    if (name.rfind("NARE", 0) == 0) return fromFront(mesh, 1.85 * side, -4.45);
    if (name.rfind("MOUTH", 0) == 0) return fromFront(mesh, 2.3 * side, -6.72);
    // most = +1 takes the furthest-forward profile point (tips), and -1 the deepest (hollows such
    // as the sellion).
    if (name == "NOSE_TIP") return profileExtreme(mesh, -5.0, -1.5, 1.0);
    if (name == "NOSE_BASE") return profileExtreme(mesh, -5.6, -4.6, -1.0);
    if (name == "NOSE_BRIDGE") return fromFront(mesh, 0.0, -1.3);
    if (name == "SELLION") return profileExtreme(mesh, -0.5, 2.5, -1.0);
    if (name == "LIP_TIP_UPPER") return profileExtreme(mesh, -6.6, -5.4, 1.0);
    if (name == "LIP_TIP_LOWER") return profileExtreme(mesh, -8.2, -6.9, 1.0);
    if (name == "LIP_CHIN_CONCAVITY") return profileExtreme(mesh, -9.4, -7.9, -1.0);
    if (name == "CHIN") return profileExtreme(mesh, -11.2, -8.8, 1.0);
    if (name == "CHIN_LOWER") return chinLowest(mesh);
    if (name == "THROAT_TOP") return castRay(mesh, {0.0, -22.0, 12.0}, normalized({0.0, 0.55, -1.0}));
    // An unmatched name yields no hit, so placeLandmarks skips it.
    return std::nullopt;
}

} // namespace

MeshPart mergedHead(const HeadMesh& mesh, const std::vector<TexCoord>& eyeTexCoordsRight,
                    const std::vector<TexCoord>& eyeTexCoordsLeft)
{
    // The skin is copied first, so its indices stay the same and the eye indices are shifted past
    // it.
    MeshPart out = mesh.skin;
    const auto append = [&out](const MeshPart& part, const std::vector<TexCoord>& uv) {
        const int vertexBase = static_cast<int>(out.positions.size());
        const int texBase = static_cast<int>(out.texCoords.size());
        out.positions.insert(out.positions.end(), part.positions.begin(), part.positions.end());
        out.texCoords.insert(out.texCoords.end(), uv.begin(), uv.end());
        for (size_t f = 0; f < part.triangles.size(); ++f) {
            const Triangle& t = part.triangles[f];
            // Each part needs as many texTriangles as triangles, since both are read with the same
            // index f.
            const Triangle& tt = part.texTriangles[f];
            out.triangles.push_back({t[0] + vertexBase, t[1] + vertexBase, t[2] + vertexBase});
            out.texTriangles.push_back({tt[0] + texBase, tt[1] + texBase, tt[2] + texBase});
        }
    };
    // Right then left fixes the facet numbering that SurfacePoint facets depend on.
    append(mesh.eyeRight, eyeTexCoordsRight);
    append(mesh.eyeLeft, eyeTexCoordsLeft);
    return out;
}

std::vector<SurfacePoint> placeLandmarks(const MeshPart& merged)
{
    std::vector<SurfacePoint> points;
    for (int k = 0; k < kLandmarkCount; ++k) {
        const std::optional<Hit> hit = locate(merged, k);
        // Misses are skipped, so the result can be shorter than kLandmarkCount, and each point
        // carries its name rather than its index.
        if (hit) points.push_back({hit->facet, hit->weights, kLandmarkNames[k]});
    }
    return points;
}

Vec3 surfacePointPosition(const MeshPart& mesh, const SurfacePoint& point)
{
    // The weights sum to 1 because castRay stores {1-u-v, u, v}, so this blend is a point on the
    // triangle.
    const Triangle& t = mesh.triangles[point.facet];
    return mesh.positions[t[0]] * point.weights[0] + mesh.positions[t[1]] * point.weights[1] +
           mesh.positions[t[2]] * point.weights[2];
}

} // namespace modelgen
