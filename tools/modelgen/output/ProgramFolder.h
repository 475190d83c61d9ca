#pragma once
// Writes the program folder that the program and the fitting library read: "qd.ctl",
// "csamDefault\" (the display model set), "Detail\" (detail textures), "Internal\" (the fitting
// model) and "Examples\" (saved faces).
#include "modelgen/modes/FaceModel.h"

#include <string>

namespace modelgen {

// False at the first file that cannot be written; `failedPath` then names it.
bool writeProgramFolder(const std::string& root, const FaceModel& model, std::string& failedPath);

} // namespace modelgen
