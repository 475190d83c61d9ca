#pragma once
// The cheeks and temples: the cheekbones, and the reliefs (cm, added to the field) that shape the face
// round them.
#include "modelgen/common/Vec3.h"

namespace modelgen {

double templeRecess(const Vec3& p);
double cheekbones(const Vec3& p);
double cheekUnderEye(const Vec3& p);
double cheekFullness(const Vec3& p);
double lowerCheekSetBack(const Vec3& p);

} // namespace modelgen
