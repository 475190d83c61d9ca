#pragma once
// The master model, from which both the display model set and the fitting model are written:
// the mean head, its shape and texture modes and the population statistics, all from one seed.
#include "FaceControls.h"
#include "modelgen/mesh/HeadMesh.h"
#include "ShapeModes.h"
#include "modelgen/paint/TexelSurface.h"
#include "TextureModes.h"

#include <array>
#include <cstdint>

namespace modelgen {

constexpr uint32_t kDefaultSeed = 20261214;
// Tie the files of the display set and of the fitting model to one control file.
constexpr BasisIds kBasisIds{2026121401, 2026121402};

struct FaceModel {
    HeadMesh mesh;
    std::vector<Vec3> positions;      // skin, right eye, left eye (the order of mesh.mirror)
    std::vector<double> surfaceShare; // each vertex's share of the skin's area, which weighs the modes
    ShapeBasis shape;
    TexelSurface surface256; // the layout of the fitting model's texture and of every mode
    TexelSurface surface512; // the display texture of the skin
    std::vector<TextureMode> texture;
    std::array<std::vector<TextureMode>, 3> detail; // the fitting model's extra sets
    modelfiles::CtlContent controls;
};

FaceModel buildFaceModel(uint32_t seed);

// A face: geometry of every vertex (master order) for the given shape coefficients.
std::vector<Vec3> synthesizeShape(const FaceModel& model, const std::vector<double>& symmetric,
                                  const std::vector<double>& asymmetric);

} // namespace modelgen
