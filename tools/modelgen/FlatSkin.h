#pragma once
// The head's field over a surface laid flat in two coordinates, such as the plane or the cone a section of
// the skin lies in: its gradient there and Newton steps back onto the skin, for walks along the section.
// `Surface` derives from FlatSkin<Surface> and maps the two coordinates into space:
// Vec3 point(double a, double b) const.
#include "HeadShape.h"

#include <utility>

namespace modelgen {

template <class Surface>
class FlatSkin {
public:
    double field(double a, double b) const { return headField(surface().point(a, b)); }
    // The field's gradient in the two coordinates, by central differences.
    std::pair<double, double> gradient(double a, double b) const
    {
        constexpr double h = 1e-4;
        return {(field(a + h, b) - field(a - h, b)) / (2.0 * h), (field(a, b + h) - field(a, b - h)) / (2.0 * h)};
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

private:
    const Surface& surface() const { return static_cast<const Surface&>(*this); }
};

} // namespace modelgen
