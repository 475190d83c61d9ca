#include "EyeCap.h"

#include "TriangleFacing.h"
#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modelgen {

namespace {

constexpr int kCapRings = 8; // rings of an eye cap from its rim to the pupil
// Forward bulge of the cornea over the iris (cm) and its angular radius.
constexpr double kCorneaBulge = 0.09;
constexpr double kCorneaRadius = 0.55 / anatomy::eyeballRadius;

} // namespace

MeshPart buildEyeCap(const std::vector<EyeAngles>& rim, bool leftEye)
{
    MeshPart cap;
    const size_t n = rim.size();
    // The rim stays exactly on the eyeball, where the skin's lid margin meets it.
    const auto addVertex = [&](const EyeAngles& a, bool onRim) {
        const double spread = std::hypot(a.ax, a.ay);
        const double bulge = onRim ? 0.0 : kCorneaBulge * std::pow(std::max(0.0, 1.0 - spread / kCorneaRadius), 2.0);
        const Vec3 onBall = eyeballPoint(a, leftEye);
        const Vec3 centre = leftEye ? anatomy::leftEyeCentre : mirrored(anatomy::leftEyeCentre);
        const Vec3 p = onRim ? onBall : centre + normalized(onBall - centre) * (anatomy::eyeballRadius + bulge);
        cap.positions.push_back(p);
        // The eye texture: the pupil in the middle, one eyeball radius to the border.
        const double du = (p.x - centre.x) / anatomy::eyeballRadius;
        const double dv = (p.y - centre.y) / anatomy::eyeballRadius;
        cap.texCoords.push_back({0.5 + 0.5 * du, 0.5 + 0.5 * dv});
    };
    for (int q = 0; q < kCapRings; ++q) {
        const double f = 1.0 - static_cast<double>(q) / kCapRings;
        for (const EyeAngles& a : rim)
            addVertex({a.ax * f, a.ay * f}, q == 0);
    }
    addVertex({0.0, 0.0}, false);
    const int pupil = static_cast<int>(cap.positions.size()) - 1;
    const auto add = [&](Triangle t) {
        if (!facesOutward(cap.positions, t, anatomy::rayCentre))
            std::swap(t[1], t[2]);
        cap.triangles.push_back(t);
        cap.texTriangles.push_back(t);
    };
    for (int q = 0; q < kCapRings; ++q)
        for (size_t k = 0; k < n; ++k) {
            const int kn = static_cast<int>((k + 1) % n);
            const int a = q * static_cast<int>(n) + static_cast<int>(k);
            const int b = q * static_cast<int>(n) + kn;
            if (q + 1 == kCapRings) {
                add({a, b, pupil});
                continue;
            }
            add({a, b, b + static_cast<int>(n)});
            add({a, b + static_cast<int>(n), a + static_cast<int>(n)});
        }
    return cap;
}

} // namespace modelgen
