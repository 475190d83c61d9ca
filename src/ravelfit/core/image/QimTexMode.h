#pragma once

#include "ravelfit/core/image/QimImg.h"

#include <array>

// One texture morph as the EGT reader fills it: a scale and one signed-byte plane per
// colour channel (red, green, blue).
struct QimTexMode {
    float scale = 0.0f;
    std::array<QimImgT<signed char>, 3> planes;
};
