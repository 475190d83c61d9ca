#pragma once
// The skull's vault, the lower face and jaw, and the front of the chin: the head's broad shape, which the
// features are joined to.
#include "modelgen/common/Vec3.h"

namespace modelgen {

double cranium(const Vec3& p);
double jaw(const Vec3& p);
// The chin's flat front and the groove above it, added to the field as a relief (cm).
double chinFront(const Vec3& p);

} // namespace modelgen
