#pragma once
// Grey and detail images laid out like the fitting model's texture: the fade and mask images of the
// fitting model, and the detail textures of the "Detail" folder (64 is neutral in a detail texture).
#include "modelgen/common/ColourImage.h"
#include "TexelSurface.h"

#include <string>
#include <utility>
#include <vector>

namespace modelgen {

// Where a photograph's detail may show: the face and the eyes, fading out towards the hairline,
// the ears and the neck.
ColourImage fadeImage(const TexelSurface& surface);
// Where a profile photograph of the subject's right side adds to the texture: the left part of
// the layout, where the right side of the head lies (the library mirrors it for the left side).
ColourImage profileMaskImage(int side);
// Named detail textures, "Smooth" first.
std::vector<std::pair<std::string, ColourImage>> detailTextures(const TexelSurface& surface);

} // namespace modelgen
