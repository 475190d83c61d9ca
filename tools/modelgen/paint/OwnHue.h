#pragma once
// Colour changes that keep a colour's hue: what a texture mode may change of a texel without turning it
// towards another hue, however far its coefficient is scaled.
#include "modelgen/common/ColourImage.h"

namespace modelgen::paint {

// The part of `change` that brightens or darkens `colour` and deepens or pales its own chroma: the change's
// brightness, and `chromaShare` of its chroma along the colour's own (full-range luma and chroma). A change
// across the hue is dropped, so that any sum of such changes keeps the colour's hue until its chroma runs out;
// a colour without chroma keeps only the brightness.
Rgb alongOwnHue(const Rgb& change, const Rgb& colour, double chromaShare);

} // namespace modelgen::paint
