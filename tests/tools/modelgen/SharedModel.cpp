#include "SharedModel.h"

// A function-local static builds the model once, on the first call.
const modelgen::FaceModel& sharedModel()
{
    static const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    return model;
}
