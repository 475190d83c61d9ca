#pragma once
// The skin's section by a half-plane that turns about an axis through the skin. It starts where the axis
// meets the skin and follows the skin outwards wherever it folds back, up the walls of a pit, over a ridge,
// round the rim of an ear and through the gap behind it, until it leaves a given part of the skin. Sections
// in half-planes about one axis never cross each other, so they can lay a mesh over skin that no ray from
// one centre sees whole.
#include "Vec3.h"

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
    struct Flat {
        double r, z; // out from the axis and along it, from the pole
    };

    Vec3 point(const Flat& f) const { return pole_ + outwards_ * f.r + axis_ * f.z; }
    double field(const Flat& f) const;
    Flat gradient(const Flat& f) const;
    Flat ontoSkin(Flat f) const;
    void trace(const std::function<bool(const Vec3&)>& within);

    Vec3 pole_, axis_, outwards_;
    std::vector<Flat> path_;
    std::vector<double> measure_; // how far along the path each of its points lies
};

} // namespace modelgen
