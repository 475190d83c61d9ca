#include "SpokeSection.h"

#include "modelgen/common/Angles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

constexpr double kStep = 0.02;   // cm walked along the section between its traced points
constexpr int kMostSteps = 5000; // 1 m: a walk that has not left its part of the skin by then has lost it
// How much a turn of the section adds to its measure (cm a radian): points spread evenly by measure lie
// closer where the skin bends sharply, over the canal's lip and the rim.
constexpr double kTurnWeight = 0.12;

} // namespace

SpokeSection::SpokeSection(const Vec3& pole, const Vec3& axis, const Vec3& outwards,
                           const std::function<bool(const Vec3&)>& within)
    : plane_{pole, outwards, axis}
{
    trace(within);
    measure_.assign(path_.size(), 0.0);
    double heading = 0.0;
    for (size_t k = 1; k < path_.size(); ++k) {
        const double dr = path_[k].a - path_[k - 1].a, dz = path_[k].b - path_[k - 1].b;
        const double next = std::atan2(dz, dr);
        const double turn = k > 1 ? std::abs(std::remainder(next - heading, 2.0 * kPi)) : 0.0;
        heading = next;
        measure_[k] = measure_[k - 1] + std::hypot(dr, dz) + kTurnWeight * turn;
    }
}

// Walks from the pole with the head's inside on one hand throughout, so that the walk follows the skin
// through every fold; the hand is the one that leads away from the axis. The pole may sit at the point of a
// pit, where the skin has no one normal, so the walk starts one step out from it.
void SpokeSection::trace(const std::function<bool(const Vec3&)>& within)
{
    path_ = {{0.0, 0.0}};
    SkinPlane::Flat at = plane_.ontoSkin({kStep, 0.0});
    const double hand = plane_.gradient(at).b > 0.0 ? 1.0 : -1.0;
    for (int step = 0; step < kMostSteps; ++step) {
        if (at.a <= 0.0)
            throw std::runtime_error("a section of the skin about an axis came back to the axis");
        if (!within(plane_.point(at))) {
            // The end lies between the last point within and this one.
            SkinPlane::Flat in = path_.back(), out = at;
            for (int i = 0; i < 20; ++i) {
                const SkinPlane::Flat mid = plane_.ontoSkin({0.5 * (in.a + out.a), 0.5 * (in.b + out.b)});
                (within(plane_.point(mid)) ? in : out) = mid;
            }
            path_.push_back(in);
            return;
        }
        path_.push_back(at);
        at = plane_.along(at, hand, kStep);
    }
    throw std::runtime_error("a section of the skin about an axis never left its part of the skin");
}

double SpokeSection::measureTo(const std::function<bool(const Vec3&)>& reached) const
{
    for (size_t k = 0; k < path_.size(); ++k)
        if (reached(plane_.point(path_[k])))
            return measure_[k];
    return measure_.back();
}

Vec3 SpokeSection::at(double distance) const
{
    size_t k = 1;
    while (k + 1 < measure_.size() && measure_[k] < distance)
        ++k;
    const double f = std::clamp((distance - measure_[k - 1]) / (measure_[k] - measure_[k - 1]), 0.0, 1.0);
    if (f <= 0.0 && k == 1)
        return plane_.origin;
    return plane_.point(plane_.ontoSkin(
        {path_[k - 1].a + f * (path_[k].a - path_[k - 1].a), path_[k - 1].b + f * (path_[k].b - path_[k - 1].b)}));
}

} // namespace modelgen
