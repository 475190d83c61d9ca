#pragma once
// Pictures of generated faces for people to look at, written as PNG files: the mean head from
// three sides, random faces of each group, and men and women of three ages.
#include "modelgen/modes/FaceModel.h"

#include <string>

namespace modelgen {

// Writes "mean.png", "faces.png" and "age-gender.png" into an existing folder; false when a file
// cannot be written.
bool writePreviews(const std::string& folder, const FaceModel& model);

} // namespace modelgen
