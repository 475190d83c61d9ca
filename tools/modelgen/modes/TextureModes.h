#pragma once
// The texture side of the model: the mean texture and the texture modes, painted by position on the
// mean head. A mode is a colour change per unit coefficient over the skin layout (which also holds
// the eyes' discs) and over an eye texture of its own. All texture modes are mirror-symmetric.
#include "modelgen/common/ColourImage.h"
#include "modelgen/mesh/HeadMesh.h"
#include "modelgen/paint/TexelSurface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

struct TextureMode {
    std::string name; // empty for unnamed local variation
    ColourImage skin; // skin layout, kModeSide square
    ColourImage eye;  // eye texture, kEyeModeSide square
    // Coefficient units in one deviation of the population. The Colour page's sliders run from -10 to 10
    // units, so a named mode's unit is small enough that both ends still colour a person; the population's
    // statistics count its coefficient in these units.
    double unitsPerDeviation = 1.0;
};

constexpr int kModeSide = 256;
constexpr int kEyeModeSide = 32;
constexpr int kSymmetricTextureModes = 50;

// The mean colours of the skin layout at the surface's size, eye discs included, with the mean's shares of the
// beard shadow and the marks of age taken from the built modes.
ColourImage paintSkinTexture(const TexelSurface& surface, const std::vector<TextureMode>& modes);
ColourImage paintEyeTexture(int side);

// The main texture modes, ordered by decreasing variance over the surface; each mode is scaled to its
// designed variance, so the order stays when the mean head changes a little.
std::vector<TextureMode> buildTextureModes(const TexelSurface& surface256, uint32_t seed);

// The fitting model's extra detail sets: 0 for every photograph, 1 for frontal and 2 for profile
// photographs.
std::vector<TextureMode> buildDetailModes(const TexelSurface& surface256, int set);

// Each texel's share of the surface that the skin layout shows (the skin's area, and the eyes' fronts in
// their discs), summing to one.
std::vector<double> texelShares(const TexelSurface& surface);

// Mean square of a mode's change over that surface at one deviation of the population: its share of the
// texture's variance, whatever the layout's density. The eye texture repeats the discs and adds nothing.
double textureModeVariance(const TextureMode& mode, const std::vector<double>& share);

// The texel of the skin layout that mirrors texel column x (rows stay).
inline int mirroredColumn(int x, int side)
{
    return side - 1 - x;
}

} // namespace modelgen
