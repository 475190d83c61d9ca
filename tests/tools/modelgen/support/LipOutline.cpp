#include "LipOutline.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/mesh/MeshRay.h"

#include <algorithm>
#include <cmath>

using namespace modelgen;

namespace {

constexpr double kStep = 0.05;           // cm between the outline's heights
constexpr double kHalfWidth = 3.0;       // the strip of the face the outline is taken from: nose, mouth and chin
constexpr double kFrontOfFace = 3.0;     // z in front of which the strip lies
constexpr double kTurnedHalfWidth = 6.0; // the lower face's front, seen turned from the front
constexpr double kMidline = 0.3;         // the strip the profile is taken from

size_t nearestVertex(const std::vector<Vec3>& p, const Vec3& at)
{
    size_t best = 0;
    for (size_t i = 1; i < p.size(); ++i)
        if (length(p[i] - at) < length(p[best] - at))
            best = i;
    return best;
}

// The vertex of the skin a ray from the front meets first at a height on the midline: the corner of the triangle hit
// that the hit lies nearest. Where the lips meet, the vertex nearest a point ahead of the face lay on the upper red's
// front, 2.2 mm higher, since the red stands 3 mm further out there than at the meeting line.
size_t vertexSeenFromTheFront(const MeshPart& skin, double y)
{
    const MeshHit hit = castFromFront(skin, 0.0, y).value();
    const auto& w = hit.weights;
    return skin.triangles[static_cast<size_t>(hit.facet)]
                         [static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin())];
}

// The outline of the face's middle strip between two heights, seen along a horizontal direction: at
// each height, how far the skin reaches along `out` (at right angles to the line of sight).
class Outline {
public:
    Outline(const MeshPart& skin, double low, double high, const Vec3& out, double halfWidth = kHalfWidth)
        : low_(low), halfWidth_(halfWidth), reach_(static_cast<size_t>((high - low) / kStep) + 1, -1e9)
    {
        for (const Triangle& t : skin.triangles)
            for (int k = 0; k < 3; ++k)
                addEdge(skin.positions[t[k]], skin.positions[t[(k + 1) % 3]], out);
    }

    // The outline's point that reaches furthest between two heights.
    ProfilePoint furthest(double low, double high) const
    {
        ProfilePoint best{low, -1e9};
        for (size_t i = index(low); i <= index(high) && i < reach_.size(); ++i)
            if (reach_[i] > best.reach)
                best = {low_ + i * kStep, reach_[i]};
        return best;
    }

private:
    size_t index(double y) const { return static_cast<size_t>(std::max(0.0, std::ceil((y - low_) / kStep - 1e-9))); }

    void addEdge(const Vec3& a, const Vec3& b, const Vec3& out)
    {
        if (a.y == b.y)
            return;
        const double from = std::min(a.y, b.y), to = std::max(a.y, b.y);
        for (size_t i = index(from); i < reach_.size() && low_ + i * kStep <= to; ++i) {
            const double y = low_ + i * kStep;
            const Vec3 q = a + (b - a) * ((y - a.y) / (b.y - a.y));
            if (std::abs(q.x) < halfWidth_ && q.z > kFrontOfFace)
                reach_[i] = std::max(reach_[i], dot(q, out));
        }
    }

    double low_, halfWidth_;
    std::vector<double> reach_;
};

// The subnasale, the corner between the columella's underside and the upper lip: the point of a midline profile
// between the upper lip and the nose tip that lies furthest behind the line between them. `sense` 1 takes the
// profile's foremost skin at each height, -1 its hindmost.
ProfilePoint cornerUnderTheNose(const Outline& profile, double sense, const ProfilePoint& tip,
                                const ProfilePoint& upper)
{
    ProfilePoint corner = tip;
    for (double y = upper.height; y < tip.height; y += kStep) {
        const ProfilePoint p{y, sense * profile.furthest(y, y).reach};
        if (std::abs(p.reach) < 1e8 && aheadOfNoseChinLine(tip, upper, p) < aheadOfNoseChinLine(tip, upper, corner))
            corner = p;
    }
    return corner;
}

// A corner found this far ahead of the one the face carries from the mean head lies on a nose hanging down in front
// of it. Elsewhere the two lie within 0.17 cm of each other.
constexpr double kCoveredCorner = 0.5;

} // namespace

FaceHeightFinder::FaceHeightFinder(const MeshPart& meanSkin)
    : stomion_(vertexSeenFromTheFront(meanSkin, anatomy::stomionHeight)),
      // The mean head's chin stands furthest out on the midline at -9.57 (z 8.20, 8.18 at the layout's -9.7): the
      // vertex nearest a point ahead of the layout's height is the one there.
      pogonion_(nearestVertex(meanSkin.positions, {0.0, anatomy::pogonionHeight, 9.0}))
{
    for (size_t i = 1; i < meanSkin.positions.size(); ++i)
        if (meanSkin.positions[i].z > meanSkin.positions[noseTip_].z)
            noseTip_ = i;
    // On the mean head no nose hangs over the corner: the foremost profile finds it.
    const FaceHeights h = of(meanSkin.positions);
    const Outline profile(meanSkin, h.stomion, h.noseTip + 1.0, {0.0, 0.0, 1.0}, kMidline);
    const ProfilePoint tip = profile.furthest(h.noseTip - 1.0, h.noseTip + 1.0);
    const ProfilePoint corner =
        cornerUnderTheNose(profile, 1.0, tip, profile.furthest(h.stomion + 0.05, h.stomion + 1.3));
    subnasale_ = nearestVertex(meanSkin.positions, {0.0, corner.height, corner.reach});
}

FaceHeights FaceHeightFinder::of(const std::vector<Vec3>& positions) const
{
    return {positions[noseTip_].y, positions[stomion_].y, positions[pogonion_].y, positions[subnasale_].z};
}

LipProfile lipOutline(const MeshPart& skin, const FaceHeights& h, double turnDegrees)
{
    const double turn = degreesToRadians(turnDegrees);
    LipProfile most{-1e9, -1e9, -1e9};
    for (double side : {-1.0, 1.0}) {
        const Outline outline(skin, h.pogonion - 1.5, h.noseTip + 1.0, {side * std::sin(turn), 0.0, std::cos(turn)});
        const auto tip = outline.furthest(h.noseTip - 1.0, h.noseTip + 1.0);
        const auto chin = outline.furthest(h.pogonion - 1.5, h.pogonion + 1.0);
        const auto upper = outline.furthest(h.stomion + 0.05, h.stomion + 1.3);
        const auto lower = outline.furthest(h.pogonion + 1.0, h.stomion - 0.2);
        const auto ahead = [&](const ProfilePoint& p) { return aheadOfNoseChinLine(tip, chin, p); };
        most = {std::max(most.upper, ahead(upper)), std::max(most.lower, ahead(lower)),
                std::max(most.lowerOverChin, lower.reach - chin.reach)};
    }
    return most;
}

ChinUnderLips chinUnderLips(const MeshPart& skin, const FaceHeights& h, double yawDegrees)
{
    const double yaw = degreesToRadians(yawDegrees);
    ChinUnderLips most{-1e9, 0.0};
    for (double side : {-1.0, 1.0}) {
        const Outline outline(skin, h.pogonion - 1.0, h.stomion, {side * std::cos(yaw), 0.0, std::sin(yaw)},
                              kTurnedHalfWidth);
        const double lip = outline.furthest(h.stomion - 1.2, h.stomion - 0.2).reach;
        const double chin = outline.furthest(h.pogonion - 0.7, h.pogonion + 0.5).reach;
        most.chinBehind = std::max(most.chinBehind, lip - chin);
    }
    // The groove: how far the midline profile sinks under the line from the lower lip's front to the chin's.
    const Outline profile(skin, h.pogonion - 1.5, h.stomion, {0.0, 0.0, 1.0}, kMidline);
    const ProfilePoint lip = profile.furthest(h.pogonion + 1.0, h.stomion - 0.3);
    const ProfilePoint chin = profile.furthest(h.pogonion - 1.5, h.pogonion + 1.0);
    for (double y = chin.height; y <= lip.height; y += kStep) {
        const double line = chin.reach + (lip.reach - chin.reach) * (y - chin.height) / (lip.height - chin.height);
        const double reach = profile.furthest(y, y).reach;
        if (reach > -1e8)
            most.groove = std::max(most.groove, line - reach);
    }
    return most;
}

LipsAheadOfTheLowerFace lipsAheadOfTheLowerFace(const MeshPart& skin, const FaceHeights& h)
{
    // The upper lip's and the chin's windows reach 1.3, 1.5 and 1.0 cm, but on a face whose spans from the nose tip to
    // the mouth and from the mouth to the chin are far shorter, as a face shortened by ten deviations, no further than
    // shares of them, so that they keep to the same features.
    const double tipToMouth = h.noseTip - h.stomion, mouthToChin = h.stomion - h.pogonion;
    const double chinBottom = h.pogonion - std::min(1.5, 0.6 * mouthToChin);
    const double chinTop = h.pogonion + std::min(1.0, 0.4 * mouthToChin);
    const Outline profile(skin, chinBottom, h.noseTip + 1.0, {0.0, 0.0, 1.0}, kMidline);
    const ProfilePoint tip = profile.furthest(h.noseTip - 1.0, h.noseTip + 1.0);
    const ProfilePoint upper = profile.furthest(h.stomion + 0.05, h.stomion + std::min(1.3, 0.5 * tipToMouth));
    // Where a long nose hangs down in front of the corner, the foremost profile finds the nose's underside: there
    // the corner is the skin's hindmost, behind the nose.
    ProfilePoint subnasale = cornerUnderTheNose(profile, 1.0, tip, upper);
    if (subnasale.reach > h.subnasaleDepth + kCoveredCorner)
        subnasale = cornerUnderTheNose(Outline(skin, chinBottom, h.noseTip + 1.0, {0.0, 0.0, -1.0}, kMidline), -1.0,
                                       tip, upper);
    const ProfilePoint chin = profile.furthest(chinBottom, chinTop);
    const ProfilePoint lower = profile.furthest(chinTop, h.stomion - 0.2);
    return {aheadOfNoseChinLine(subnasale, chin, upper), aheadOfNoseChinLine(subnasale, chin, lower),
            lower.reach - chin.reach, subnasale.height};
}
