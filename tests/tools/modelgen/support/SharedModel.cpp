#include "SharedModel.h"

const modelgen::FaceModel& sharedModel()
{
    static const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    return model;
}

std::vector<std::pair<const char*, std::vector<modelgen::Vec3>>> meanHeads(const modelgen::FaceModel& model)
{
    const auto genderMean = [&](int distribution) {
        const std::vector<float>& mean = model.controls.genders[distribution].meanShape;
        return modelgen::synthesizeShape(model, std::vector<double>(mean.begin(), mean.end()), {});
    };
    return {{"mean head", model.positions}, {"mean man", genderMean(0)}, {"mean woman", genderMean(1)}};
}
