#pragma once
// The skin's section by a half-plane that turns about an axis through the skin. It starts where the axis
// meets the skin and follows the skin outwards wherever it folds back, up the walls of a pit, over a ridge,
// round the rim of an ear and through the gap behind it, until it leaves a given part of the skin. Sections
// in half-planes about one axis never cross each other, so they can lay a mesh over skin that no ray from
// one centre sees whole.
#include "SkinPlane.h"
#include "modelgen/common/Vec3.h"

#include <functional>
#include <vector>

namespace modelgen {

class SpokeSection {
public:
    // `pole` lies on the skin where the axis along unit `axis` meets it; unit `outwards`, perpendicular to the
    // axis, sets the half-plane. The section ends where `within` first fails.
    SpokeSection(const Vec3& pole, const Vec3& axis, const Vec3& outwards,
                 const std::function<bool(const Vec3&)>& within);

    // How far the section reaches. Its measure is length with each turn of the section counted extra.
    double measure() const { return measure_.back(); }
    // How far along the section the first of its traced points lies for which `reached` holds, or its end.
    double measureTo(const std::function<bool(const Vec3&)>& reached) const;
    // The point of the skin `measure` along the section from the pole.
    Vec3 at(double measure) const;

private:
    void trace(const std::function<bool(const Vec3&)>& within);

    // Out from the axis along the plane's first axis, along the axis as its second, from the pole.
    SkinPlane plane_;
    std::vector<SkinPlane::Flat> path_;
    std::vector<double> measure_; // how far along the path each of its points lies
};

} // namespace modelgen
