#pragma once
// The lips, the skin round them, and the shift that bends the mouth round the dental arch.
#include "modelgen/common/Vec3.h"

namespace modelgen {

double lips(const Vec3& p);
// The upper lip's skin, the philtrum and the hollows at the mouth's corners, added to the face as a
// relief (cm).
double mouthRelief(const Vec3& p);
// Where the face round the mouth samples its solids: p moved along the dental arch.
Vec3 alongTheArch(const Vec3& p);

} // namespace modelgen
