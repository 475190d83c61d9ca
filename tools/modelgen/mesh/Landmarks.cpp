#include "Landmarks.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EyeOpening.h"
#include "FittingCamera.h"
#include "modelgen/shape/HeadShape.h"
#include "common/LandmarkNames.h"
#include "MeshRay.h"

#include <cmath>
#include <map>
#include <optional>

namespace modelgen {

const std::array<const char*, kLandmarkCount> kLandmarkNames = qanLandmarkNames;

namespace {

using Hit = MeshHit;

// The heights between which the profile's most forward point is sought are stepped this finely (cm).
constexpr double kProfileStep = 0.02;
// Rays of a midline profile start this far (cm) out from the point inside the head, outside all of it.
constexpr double kProfileReach = 30.0;
// The bisection of an outline's last step halves it this often.
constexpr int kOutlineHalvings = 20;
// The widest outline is sought at steps of this height (cm), from a point inside the face this far out from the
// midline and this deep.
constexpr double kWidestStep = 0.1, kWidestInsideX = 3.5, kWidestInsideZ = 4.0;

// Where the points named after features are placed, off the anatomy's heights: the brow's middle a little above
// the brow line and its sides over the eyes; the eyes' corners and lids just outside the lid opening, on the skin;
// the jaw's outline from inside the jaw's angle and the chin's from inside its front.
constexpr double kBrowCentreRise = 0.4, kBrowSideX = 3.3;
constexpr double kEyeCornerOut = 0.06, kEyeLidOut = 0.04;
constexpr double kJawInsideX = 3.5, kJawInsideZ = 1.0, kChinInsideZ = 9.0;
// The profile's points: the nose's tip above the mouth, the lips' tips off the line where they meet (up to the
// upper red's top and down to above the chin), and the chin about its most forward point.
constexpr double kNoseTipFrom = 1.0, kLipTipOff = 0.1, kChinSpan = 1.0;
// The glabella is the brow's most forward point between the eye line's rise and above the brow line.
constexpr double kGlabellaFrom = 0.5, kGlabellaAboveBrow = 1.0;
// The midline profiles: seen from inside the upper face (over the nose's root), from behind the nose (under it)
// and from inside the jaw (down to the neck), each over a span of angles.
const Vec3 kUpperInside{0.0, -1.0, 3.0};
constexpr double kUpperFrom = -0.9, kUpperTo = 0.9;
const Vec3 kUnderNoseInside{0.0, -3.5, 7.0};
constexpr double kUnderNoseFrom = -1.4, kUnderNoseTo = 0.6;
const Vec3 kLowerInside{0.0, -8.0, 3.0};
constexpr double kLowerFrom = -1.6, kLowerTo = 1.0;

// The midline profile point of the head between two heights that is furthest forward, found by casting
// from the front at fine steps.
std::optional<Hit> mostForward(const MeshPart& mesh, double yFrom, double yTo)
{
    std::optional<Hit> best;
    for (double y = yFrom; y <= yTo; y += kProfileStep) {
        const std::optional<Hit> h = castFromFront(mesh, 0.0, y);
        if (h && (!best || h->distance < best->distance))
            best = h;
    }
    return best;
}

// The midline profile seen from a point inside the head: the outermost hit of each ray in the midline
// plane, at angles (radians, 0 straight forward, positive upwards) from `from` to `to`.
struct MidlineProfile {
    Vec3 inside;
    std::vector<Hit> hits;
};

MidlineProfile midlineProfile(const MeshPart& mesh, const Vec3& inside, double from, double to)
{
    constexpr int kSteps = 240;
    MidlineProfile profile{inside, {}};
    for (int k = 0; k <= kSteps; ++k) {
        const double a = from + (to - from) * k / kSteps;
        const Vec3 dir{0.0, std::sin(a), std::cos(a)};
        if (const std::optional<Hit> h = castRay(mesh, inside + dir * kProfileReach, dir * -1.0))
            profile.hits.push_back(*h);
    }
    return profile;
}

// The deepest point of the hollow of a midline profile between two points of it: the one that lies
// furthest inside the chord that joins them. It does not depend on how the head is turned.
std::optional<Hit> deepestBetween(const MeshPart& mesh, const MidlineProfile& profile, const Vec3& a, const Vec3& b)
{
    const std::vector<Hit>& hits = profile.hits;
    const auto nearest = [&](const Vec3& p) {
        size_t best = 0;
        for (size_t k = 1; k < hits.size(); ++k)
            if (length(pointOf(mesh, hits[k]) - p) < length(pointOf(mesh, hits[best]) - p))
                best = k;
        return best;
    };
    // The chord joins the profile's own points nearest to a and b, so that its ends lie at depth 0.
    const size_t ia = nearest(a), ib = nearest(b);
    const Vec3 from = pointOf(mesh, hits[ia]);
    const Vec3 chord = normalized(pointOf(mesh, hits[ib]) - from);
    const Vec3 toInside = profile.inside - from;
    const Vec3 inwards = normalized(toInside - chord * dot(toInside, chord));
    std::optional<Hit> best;
    double deepest = -1e9;
    // Where the profile between the two points bulges outwards, both ends lie at depth 0 and rounding alone
    // would choose between them: the lower end is kept unless a point lies measurably deeper.
    constexpr double kMeasurable = 1e-9;
    for (size_t k = std::min(ia, ib); k <= std::max(ia, ib); ++k) {
        const double depth = dot(pointOf(mesh, hits[k]) - from, inwards);
        if (depth > deepest + kMeasurable) {
            deepest = depth;
            best = hits[k];
        }
    }
    return best;
}

// The last point of the surface met by the camera's rays when they move across the image from the point
// `inside` in the direction (du, dv), before they leave the surface or jump to one further behind: where a
// person clicks an outline. Coarse steps, then bisection of the last one.
std::optional<Hit> outlineFrom(const MeshPart& mesh, const FittingCamera& camera, const Vec3& inside, double du,
                               double dv)
{
    constexpr double kStep = 0.01; // normalised image units: 0.6 mm at the face
    constexpr double kReach = 0.6;
    constexpr double kJump = 1.0; // centimetres of depth that part the outline from what lies behind
    const std::array<double, 2> start = camera.project(inside);
    const Vec3 eye = camera.position();
    const auto at = [&](double t) {
        return castRay(mesh, eye, camera.rayThrough(start[0] + t * du, start[1] + t * dv));
    };
    std::optional<Hit> last = at(0.0);
    if (!last)
        return std::nullopt;
    const auto continues = [&](const std::optional<Hit>& h) { return h && h->distance < last->distance + kJump; };
    double in = 0.0, out = -1.0;
    for (double t = kStep; t < kReach; t += kStep) {
        const std::optional<Hit> h = at(t);
        if (!continues(h)) {
            out = t;
            break;
        }
        last = h;
        in = t;
    }
    if (out < 0.0)
        return std::nullopt;
    for (int i = 0; i < kOutlineHalvings; ++i) {
        const double mid = 0.5 * (in + out);
        const std::optional<Hit> h = at(mid);
        if (continues(h)) {
            last = h;
            in = mid;
        } else {
            out = mid;
        }
    }
    return last;
}

// The widest point of the face's frontal outline between two heights, on the given side (+1 left).
std::optional<Hit> widestOutline(const MeshPart& mesh, const FittingCamera& camera, double side, double yFrom,
                                 double yTo)
{
    std::optional<Hit> best;
    double widest = -1.0;
    for (double y = yFrom; y <= yTo; y += kWidestStep) {
        const std::optional<Hit> h = outlineFrom(mesh, camera, {kWidestInsideX * side, y, kWidestInsideZ}, side, 0.0);
        if (!h)
            continue;
        const double u = side * camera.project(pointOf(mesh, *h))[0];
        if (u > widest) {
            widest = u;
            best = h;
        }
    }
    return best;
}

Vec3 eyeRimPoint(double ax, bool upper, bool leftEye)
{
    return eyeballPoint({ax, upper ? upperLid(ax) : lowerLid(ax)}, leftEye);
}

// The hit of a ray from the front through a point of the left side, or of its mirror.
std::optional<Hit> frontAt(const MeshPart& mesh, const Vec3& leftPoint, bool leftSide)
{
    return castFromFront(mesh, leftSide ? leftPoint.x : -leftPoint.x, leftPoint.y);
}

// Places the landmarks one by one; those of the profile depend on points placed before them.
class Placer {
public:
    explicit Placer(const MeshPart& mesh) : mesh_(mesh), frontal_(vertexMean(mesh), kFrontalPan, 0.0) {}
    const std::optional<Hit>& placed(const std::string& name)
    {
        auto it = placed_.find(name);
        if (it == placed_.end())
            it = placed_.emplace(name, locate(name)).first;
        return it->second;
    }

private:
    static Vec3 vertexMean(const MeshPart& mesh)
    {
        Vec3 mean;
        for (const Vec3& p : mesh.positions)
            mean += p;
        return mean * (1.0 / mesh.positions.size());
    }
    std::optional<Hit> profilePoint(const std::string& name);
    std::optional<Hit> locate(const std::string& name);
    Vec3 at(const std::string& name) { return pointOf(mesh_, *placed(name)); }
    // The midline from the lips down to the neck, cast once for the points placed on it.
    const MidlineProfile& lowerProfile()
    {
        if (!lower_)
            lower_ = midlineProfile(mesh_, kLowerInside, kLowerFrom, kLowerTo);
        return *lower_;
    }

    const MeshPart& mesh_;
    FittingCamera frontal_; // level, as a person takes a frontal photograph
    std::map<std::string, std::optional<Hit>> placed_;
    std::optional<MidlineProfile> lower_;
};

std::optional<Hit> Placer::locate(const std::string& name)
{
    const bool left = name.find("LEFT") != std::string::npos;
    const double side = left ? 1.0 : -1.0;
    const double w = anatomy::openingHalfWidth;
    if (name == "BROW_CENTRE")
        return castFromFront(mesh_, 0.0, anatomy::browHeight + kBrowCentreRise);
    if (name.rfind("BROW_", 0) == 0)
        return castFromFront(mesh_, kBrowSideX * side, anatomy::browHeight);
    // The corners of the eyes sit just outside the lid opening, on the skin.
    if (name.rfind("EYE_", 0) == 0 && name.find("INNER") != std::string::npos)
        return frontAt(mesh_, eyeRimPoint(-w, false, true) + Vec3{-kEyeCornerOut, 0.0, 0.0}, left);
    if (name.rfind("EYE_", 0) == 0 && name.find("OUTER") != std::string::npos)
        return frontAt(mesh_, eyeRimPoint(w, false, true) + Vec3{kEyeCornerOut, 0.0, 0.0}, left);
    if (name.find("CENTRE") != std::string::npos)
        return frontAt(mesh_, anatomy::leftEyeCentre, left);
    if (name.rfind("EYE_LID_UPPER", 0) == 0)
        return frontAt(mesh_, eyeRimPoint(0.0, true, true) + Vec3{0.0, kEyeLidOut, 0.0}, left);
    if (name.rfind("EYE_LID_LOWER", 0) == 0)
        return frontAt(mesh_, eyeRimPoint(0.0, false, true) + Vec3{0.0, -kEyeLidOut, 0.0}, left);
    // The outline points of a frontal photograph: the widest point of the cheekbones, the angle of the jaw
    // and the bottom of the chin, each just inside the outline as the level camera sees it.
    if (name.rfind("CHEEKBONE", 0) == 0)
        return widestOutline(mesh_, frontal_, side, anatomy::cheekboneHeights[0], anatomy::cheekboneHeights[1]);
    if (name.rfind("JAW_OUTER", 0) == 0)
        return outlineFrom(mesh_, frontal_, {kJawInsideX * side, anatomy::gonionHeight, kJawInsideZ}, side, 0.0);
    if (name == "CHIN_LOWER")
        return outlineFrom(mesh_, frontal_, {0.0, anatomy::pogonionHeight, kChinInsideZ}, 0.0, -1.0);
    if (name.rfind("NARE", 0) == 0)
        return castFromFront(mesh_, anatomy::alarHalfWidth * side, anatomy::alarHeight);
    if (name.rfind("MOUTH", 0) == 0)
        return castFromFront(mesh_, anatomy::mouthHalfWidth * side, anatomy::stomionHeight);
    return profilePoint(name);
}

// The points of a profile photograph lie on the midline, which is the profile's outline.
std::optional<Hit> Placer::profilePoint(const std::string& name)
{
    if (name == "NOSE_TIP")
        return mostForward(mesh_, anatomy::stomionHeight + kNoseTipFrom, 0.0);
    if (name == "LIP_TIP_UPPER")
        return mostForward(mesh_, anatomy::stomionHeight + kLipTipOff, anatomy::upperLipTop);
    if (name == "LIP_TIP_LOWER")
        return mostForward(mesh_, anatomy::pogonionHeight + kChinSpan, anatomy::stomionHeight - kLipTipOff);
    if (name == "CHIN")
        return mostForward(mesh_, anatomy::pogonionHeight - kChinSpan, anatomy::pogonionHeight + kChinSpan);
    if (name == "SELLION") {
        // From the most forward point of the brow down to the middle of the nose's ridge.
        const Vec3 glabella =
            pointOf(mesh_, *mostForward(mesh_, kGlabellaFrom, anatomy::browHeight + kGlabellaAboveBrow));
        const Vec3 ridge = pointOf(mesh_, *castFromFront(mesh_, 0.0, 0.5 * at("NOSE_TIP").y));
        return deepestBetween(mesh_, midlineProfile(mesh_, kUpperInside, kUpperFrom, kUpperTo), glabella, ridge);
    }
    if (name == "NOSE_BRIDGE")
        return castFromFront(mesh_, 0.0, 0.5 * (at("SELLION").y + at("NOSE_TIP").y));
    if (name == "NOSE_BASE") {
        // The corner where the column of the nose meets the lip, above the hollow of the upper lip. Seen
        // from behind the nose, so that the rays meet the underside of its column.
        const MidlineProfile underNose = midlineProfile(mesh_, kUnderNoseInside, kUnderNoseFrom, kUnderNoseTo);
        const Vec3 tip = at("NOSE_TIP");
        const Vec3 hollow = pointOf(mesh_, *deepestBetween(mesh_, underNose, tip, at("LIP_TIP_UPPER")));
        return deepestBetween(mesh_, underNose, tip, hollow);
    }
    if (name == "LIP_CHIN_CONCAVITY")
        return deepestBetween(mesh_, lowerProfile(), at("LIP_TIP_LOWER"), at("CHIN"));
    if (name == "THROAT_TOP") {
        // Where the line under the chin meets the front of the neck.
        const Vec3 neck = pointOf(mesh_, *castFromFront(mesh_, 0.0, anatomy::neckFrontHeight));
        return deepestBetween(mesh_, lowerProfile(), at("CHIN"), neck);
    }
    return std::nullopt;
}

} // namespace

MeshPart mergedHead(const HeadMesh& mesh, const std::vector<TexCoord>& eyeTexCoordsRight,
                    const std::vector<TexCoord>& eyeTexCoordsLeft)
{
    MeshPart out = mesh.skin;
    const auto append = [&out](const MeshPart& part, const std::vector<TexCoord>& uv) {
        const int vertexBase = static_cast<int>(out.positions.size());
        const int texBase = static_cast<int>(out.texCoords.size());
        out.positions.insert(out.positions.end(), part.positions.begin(), part.positions.end());
        out.texCoords.insert(out.texCoords.end(), uv.begin(), uv.end());
        for (size_t f = 0; f < part.triangles.size(); ++f) {
            const Triangle& t = part.triangles[f];
            const Triangle& tt = part.texTriangles[f];
            out.triangles.push_back({t[0] + vertexBase, t[1] + vertexBase, t[2] + vertexBase});
            out.texTriangles.push_back({tt[0] + texBase, tt[1] + texBase, tt[2] + texBase});
        }
    };
    append(mesh.eyeRight, eyeTexCoordsRight);
    append(mesh.eyeLeft, eyeTexCoordsLeft);
    return out;
}

std::vector<SurfacePoint> placeLandmarks(const MeshPart& merged)
{
    Placer placer(merged);
    std::vector<SurfacePoint> points;
    for (int k = 0; k < kLandmarkCount; ++k) {
        const std::optional<Hit>& hit = placer.placed(kLandmarkNames[k]);
        if (hit)
            points.push_back({hit->facet, hit->weights, kLandmarkNames[k]});
    }
    return points;
}

Vec3 surfacePointPosition(const MeshPart& mesh, const SurfacePoint& point)
{
    const Triangle& t = mesh.triangles[point.facet];
    return mesh.positions[t[0]] * point.weights[0] + mesh.positions[t[1]] * point.weights[1] +
           mesh.positions[t[2]] * point.weights[2];
}

} // namespace modelgen
