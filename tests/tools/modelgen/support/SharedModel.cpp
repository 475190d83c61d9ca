/*
 * Builds the face model once, and derives from it the mean head, the two gender means and each
 * one's skin.
 */
#include "SharedModel.h"

#include <utility>

const modelgen::FaceModel& sharedModel()
{
    // A function-local static is built on the first call and reused by every later one.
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

std::vector<std::pair<const char*, modelgen::MeshPart>> meanSkins(const modelgen::FaceModel& model)
{
    std::vector<std::pair<const char*, modelgen::MeshPart>> skins;
    for (const auto& [name, positions] : meanHeads(model)) {
        modelgen::MeshPart skin = model.mesh.skin;
        // Copies only as many leading positions as the skin has, so the skin's vertices must come
        // first in each head's position list.
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        skins.emplace_back(name, std::move(skin));
    }
    return skins;
}
