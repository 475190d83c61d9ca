#pragma once
// The socket round each eye and the lids on the eyeball, carved into the face's field.
#include "modelgen/common/Vec3.h"

namespace modelgen {

// The head's field `face` with the sockets carved into it and the lids standing in them.
double eyeRegion(const Vec3& p, double face);

} // namespace modelgen
