#pragma once
// The fitter's input packed from the wizard's photo set: the frontal photograph first, then each
// loaded profile (left before right), with pixels of its own and its points truncated toward zero.

#include "plastiq/pages/MorvanePhotoSet.h"
#include "ravelfit/api/Ravelfit.h"

#include <array>

struct MorvaneFitInput {
    std::array<QimRgbaImage, 3> images;
    std::array<MvppImage, 3> records{};
    int imageCount = 0;
};

// Fills `input` from the loaded photographs of `photos`; the records point into input.images,
// so the input must stay in place while the fitter reads it.
void morvanePackFitInput(const MorvanePhotoSet& photos, MorvaneFitInput& input);
