#pragma once
// The library's one fit state: the fitting model, loaded once per initialisation, and the
// per-photograph data that every fit sets up anew.

#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/QmoSynthImage.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <cstdint>
#include <string>
#include <vector>

struct QmoFitStateC {
    // Most modes of each kind that MvppFitResult holds.
    static constexpr std::size_t maxShapeModes[2] = {50, 30};
    static constexpr std::size_t maxTextureModes = 50;

    Mv3LkSam sam;
    QimImgT<unsigned char> fade;
    QimImgT<unsigned char> mask;
    std::vector<QmoSynthImageC> images;
    std::vector<QimImgT<QimRgbaT<unsigned char>>> photos;
    QmoSynthModelC synthModel;
};

// Loads the sampled model, the fade and the mask image. False when the fade or mask image does
// not open; throws MvException for any other failure, among them a model with more modes than
// the result record holds. The state changes only when everything loaded.
bool qmoLoadFitModel(QmoFitStateC& state, const std::string& mesh, const std::string& meanTexture,
                     const std::string& geometryModes, const std::string& textureModes, const std::string& extra0,
                     const std::string& extra1, const std::string& extra2, const std::string& fade,
                     const std::string& mask);

// Copies the caller's photographs and user points into the state's per-photograph data: the
// work image and the crop of each photograph cover the square about its landmarks' box. False
// when a photograph has no pixels; throws MvException for every other bad record.
bool qmoSetupFitImages(QmoFitStateC& state, std::int32_t count, const MvppImage* images);

// Pure green (0, 255, 0) becomes transparent black, pure black keeps its alpha, any other
// colour becomes opaque.
void qmoChromaKeyAlpha(QimImgT<QimRgbaT<unsigned char>>& image);
