#pragma once
// The visible cap of an eyeball that fills the skin's eye opening: rings from the lid margin's rim in to the
// pupil, on the eyeball but for the cornea's bulge over the iris, with the eye texture's disc laid over it.
#include "HeadMesh.h"
#include "modelgen/shape/EyeOpening.h"

#include <vector>

namespace modelgen {

// The cap of the left or right eye inside `rim`, the margin's points in left-eye angles.
MeshPart buildEyeCap(const std::vector<EyeAngles>& rim, bool leftEye);

} // namespace modelgen
