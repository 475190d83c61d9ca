#pragma once
// Pictures of generated faces for people to look at: the mean head from three sides and random
// faces of each group, written as PNG files.
#include "FaceModel.h"

#include <string>

namespace modelgen {

// Writes "mean.png" and "faces.png" into an existing folder; false when a file cannot be written.
bool writePreviews(const std::string& folder, const FaceModel& model);

} // namespace modelgen
