#pragma once
// A plane through the head, in coordinates along two unit axes from a point of it, for tracing the skin's
// section by the plane: the curve where the head's field is zero in it.
#include "modelgen/common/Vec3.h"

namespace modelgen {

struct SkinPlane {
    struct Flat {
        double a, b; // along the first axis and along the second
    };

    Vec3 origin, first, second;

    Vec3 point(const Flat& f) const { return origin + first * f.a + second * f.b; }
    double field(const Flat& f) const;
    Flat gradient(const Flat& f) const;
    // Newton steps along the gradient back onto the skin.
    Flat ontoSkin(Flat f) const;
    // One step of `length` along the skin from `f`; the sign of `hand` says on which hand the head's inside
    // lies, so that repeated steps follow the skin through every fold.
    Flat along(const Flat& f, double hand, double length) const;
};

} // namespace modelgen
