#pragma once
// The forehead's fullness above the brow and the brow ridge over the eyes.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// Added to the field as a swelling (cm).
double foreheadFullness(const Vec3& p);
double browRidge(const Vec3& p);

} // namespace modelgen
