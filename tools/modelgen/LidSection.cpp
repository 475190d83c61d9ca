#include "LidSection.h"

#include "HeadShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

// Well under the air between the lid and the fold, so that a step never jumps across it.
constexpr double kStep = 0.005;
constexpr int kMostSteps = 4000; // 20 cm: a walk that has not arrived by then has lost the skin

constexpr double kGradientStep = 1e-4; // cm, for the field's gradient by central differences

// The spoke's plane: a point's coordinates along two unit axes from the centre.
struct Plane {
    Vec3 origin, u, v;

    Vec3 point(double a, double b) const { return origin + u * a + v * b; }
    double field(double a, double b) const { return headField(point(a, b)); }
    std::pair<double, double> gradient(double a, double b) const
    {
        return {(field(a + kGradientStep, b) - field(a - kGradientStep, b)) / (2.0 * kGradientStep),
                (field(a, b + kGradientStep) - field(a, b - kGradientStep)) / (2.0 * kGradientStep)};
    }
    // Newton steps along the gradient back onto the skin.
    void ontoSkin(double& a, double& b) const
    {
        for (int i = 0; i < 3; ++i) {
            const auto [ga, gb] = gradient(a, b);
            const double f = field(a, b) / (ga * ga + gb * gb);
            a -= ga * f;
            b -= gb * f;
        }
    }
};

} // namespace

LidSection::LidSection(const Vec3& centre, const Vec3& from, const Vec3& to)
{
    const Vec3 u = normalized(from - centre);
    const Vec3 towards = to - centre;
    const Plane plane{centre, u, normalized(towards - u * dot(towards, u))};
    double a = modelgen::length(from - centre), b = 0.0;
    plane.ontoSkin(a, b);
    const auto step = [&](double& pa, double& pb, double hand) {
        const auto [ga, gb] = plane.gradient(pa, pb);
        const double norm = std::hypot(ga, gb);
        pa += hand * gb / norm * kStep;
        pb -= hand * ga / norm * kStep;
        plane.ontoSkin(pa, pb);
    };
    // The hand that keeps the inside is the one that leads towards `to` within a millimetre: the other runs
    // into the lid opening.
    const auto distanceAfter = [&](double hand) {
        double pa = a, pb = b;
        for (int i = 0; i < 20; ++i)
            step(pa, pb, hand);
        return modelgen::length(plane.point(pa, pb) - to);
    };
    const double hand = distanceAfter(1.0) < distanceAfter(-1.0) ? 1.0 : -1.0;
    const auto record = [&](double pa, double pb) {
        const Vec3 p = plane.point(pa, pb);
        measure_.push_back(points_.empty() ? 0.0 : measure_.back() + modelgen::length(p - points_.back()));
        points_.push_back(p);
        turn_.push_back(std::atan2(pb, pa));
    };
    record(a, b);
    for (int i = 0; i < kMostSteps; ++i) {
        step(a, b, hand);
        // The section passes through `to`, which lies on the skin in the plane.
        if (modelgen::length(plane.point(a, b) - to) < kStep) {
            points_.push_back(to);
            measure_.push_back(measure_.back() + modelgen::length(to - points_[points_.size() - 2]));
            turn_.push_back(std::atan2(dot(towards, plane.v), dot(towards, plane.u)));
            return;
        }
        record(a, b);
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
