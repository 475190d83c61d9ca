#pragma once
// One generated model for all tests of the executable: building it takes about a second.
#include "modelgen/FaceModel.h"

const modelgen::FaceModel& sharedModel();
