#pragma once
// The nose: its ridge, tip, wings and column, the nostrils' hollows opened into it, and the groove that
// parts each wing from the cheek.
#include "modelgen/common/Vec3.h"

namespace modelgen {

double nose(const Vec3& p);
// The head's field `head` with both nostrils opened into it.
double openNostrils(double head, const Vec3& p);
// The groove round each wing, added to the field as a relief (cm).
double alarGroove(const Vec3& p);

} // namespace modelgen
