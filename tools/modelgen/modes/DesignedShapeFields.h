#pragma once
// The shape modes designed by hand: each a named field of change over the head and the deviation it is scaled
// to. The modes' list adds local variation after them and orders all by deviation (ShapeModes.h).
#include "modelgen/common/Vec3.h"

#include <functional>
#include <string>
#include <vector>

namespace modelgen {

// A mode's change over the head and its designed deviation: the root mean square of its displacements over
// the skin's surface at one standard deviation (cm), each vertex weighted by its share of the skin's area.
// Weighted so, a mode keeps its size where the mesh gains vertices (rings round the eyes, the nose's
// underside); counted per vertex, such regions would weigh more and shrink the modes that move them. The
// field gives the change's shape and roughly its size; the deviation sets the size exactly.
struct DesignedField {
    std::string name;
    double deviation;
    std::function<Vec3(const Vec3&)> field;
};

std::vector<DesignedField> symmetricFields();
std::vector<DesignedField> asymmetricFields();

// Out of the head, away from the ray centre: a direction that depends on position alone, so that
// coincident vertices of two parts always move together.
Vec3 outwards(const Vec3& p);

} // namespace modelgen
