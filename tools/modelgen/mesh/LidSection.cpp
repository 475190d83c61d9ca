#include "LidSection.h"

#include "SkinPlane.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

// Well under the air between the lid and the fold, so that a step never jumps across it.
constexpr double kStep = 0.005;
constexpr int kMostSteps = 4000; // 20 cm: a walk that has not arrived by then has lost the skin

} // namespace

LidSection::LidSection(const Vec3& centre, const Vec3& from, const Vec3& to)
{
    const Vec3 u = normalized(from - centre);
    const Vec3 towards = to - centre;
    const SkinPlane plane{centre, u, normalized(towards - u * dot(towards, u))};
    SkinPlane::Flat at = plane.ontoSkin({modelgen::length(from - centre), 0.0});
    // The hand that keeps the inside is the one that leads towards `to` within a millimetre: the other runs
    // into the lid opening.
    const auto distanceAfter = [&](double hand) {
        SkinPlane::Flat f = at;
        for (int i = 0; i < 20; ++i)
            f = plane.along(f, hand, kStep);
        return modelgen::length(plane.point(f) - to);
    };
    const double hand = distanceAfter(1.0) < distanceAfter(-1.0) ? 1.0 : -1.0;
    const auto record = [&](const SkinPlane::Flat& f) {
        const Vec3 p = plane.point(f);
        measure_.push_back(points_.empty() ? 0.0 : measure_.back() + modelgen::length(p - points_.back()));
        points_.push_back(p);
        turn_.push_back(std::atan2(f.b, f.a));
    };
    record(at);
    for (int i = 0; i < kMostSteps; ++i) {
        at = plane.along(at, hand, kStep);
        // The section passes through `to`, which lies on the skin in the plane.
        if (modelgen::length(plane.point(at) - to) < kStep) {
            points_.push_back(to);
            measure_.push_back(measure_.back() + modelgen::length(to - points_[points_.size() - 2]));
            turn_.push_back(std::atan2(dot(towards, plane.second), dot(towards, plane.first)));
            return;
        }
        record(at);
    }
    throw std::runtime_error("a lid spoke's section of the skin never reached its end");
}

Vec3 LidSection::pointAt(double walked) const
{
    size_t k = 1;
    while (k + 1 < measure_.size() && measure_[k] < walked)
        ++k;
    const double f = std::clamp((walked - measure_[k - 1]) / (measure_[k] - measure_[k - 1]), 0.0, 1.0);
    return points_[k - 1] + (points_[k] - points_[k - 1]) * f;
}

} // namespace modelgen
