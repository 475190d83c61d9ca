/*
 * Traces the curve where the head's field is zero, working in the plane's two coordinates.
 * gradient takes central differences of field. ontoSkin uses that gradient for Newton steps back
 * onto the curve, and along steps along the curve's tangent and then calls ontoSkin.
 */
#include "SkinPlane.h"

#include "modelgen/shape/HeadShape.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr double kGradientStep = 1e-4; // cm, for the field's gradient by central differences

} // namespace

double SkinPlane::field(const Flat& f) const
{
    return headField(point(f));
}

SkinPlane::Flat SkinPlane::gradient(const Flat& f) const
{
    return {(field({f.a + kGradientStep, f.b}) - field({f.a - kGradientStep, f.b})) / (2.0 * kGradientStep),
            (field({f.a, f.b + kGradientStep}) - field({f.a, f.b - kGradientStep})) / (2.0 * kGradientStep)};
}

SkinPlane::Flat SkinPlane::ontoSkin(Flat f) const
{
    for (int i = 0; i < 3; ++i) {
        const Flat g = gradient(f);
        // The field divided by the gradient's squared length is the Newton distance along the
        // gradient to the zero, taken as if the field were linear there.
        const double s = field(f) / (g.a * g.a + g.b * g.b);
        f = {f.a - g.a * s, f.b - g.b * s};
    }
    return f;
}

SkinPlane::Flat SkinPlane::along(const Flat& f, double hand, double length) const
{
    const Flat g = gradient(f);
    const double norm = std::hypot(g.a, g.b);
    // (g.b, -g.a) is the gradient turned a right angle, which is the curve's tangent; ontoSkin
    // then pulls the straight step back onto the curve where it bends.
    return ontoSkin({f.a + hand * g.b / norm * length, f.b - hand * g.a / norm * length});
}

} // namespace modelgen
