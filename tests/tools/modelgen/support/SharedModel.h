#pragma once
// One generated model for all tests of the executable: building it takes about a second.
#include "modelgen/modes/FaceModel.h"

#include <utility>
#include <vector>

const modelgen::FaceModel& sharedModel();

// The mean head and the mean man and woman of the model's control file, by name.
std::vector<std::pair<const char*, std::vector<modelgen::Vec3>>> meanHeads(const modelgen::FaceModel& model);

// The skin of each of those heads, by the same names.
std::vector<std::pair<const char*, modelgen::MeshPart>> meanSkins(const modelgen::FaceModel& model);
