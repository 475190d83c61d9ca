/*
 * Builds the master model from one seed in dependency order: the mesh gives positions and area
 * shares for the shape basis, baked shading is mapped into both texel layouts, and the 256 layout
 * feeds the texture and three detail sets before the controls are built. synthesizeShape adds
 * coefficient-weighted mode displacements to the mean positions.
 */
#include "FaceModel.h"

#include "modelgen/paint/BakedShading.h"

namespace modelgen {

FaceModel buildFaceModel(uint32_t seed)
{
    FaceModel m;
    m.mesh = buildHeadMesh();
    m.positions = allPositions(m.mesh);
    m.surfaceShare = surfaceShares(m.mesh, m.positions);
    m.shape = buildShapeBasis(m.positions, m.mesh.mirror, m.surfaceShare, seed);
    std::vector<double> shade = skinOpenness(m.mesh);
    for (double& s : shade)
        s = bakedShade(s);
    m.surface256 = mapSkinTexels(m.mesh.skin, kModeSide, shade);
    m.surface512 = mapSkinTexels(m.mesh.skin, 2 * kModeSide, shade);
    // Texture modes take seed + 1, a seed other than the shape basis's.
    m.texture = buildTextureModes(m.surface256, seed + 1);
    for (int set = 0; set < 3; ++set)
        m.detail[set] = buildDetailModes(m.surface256, set);
    m.controls = buildControls(m.shape, m.texture, kBasisIds);
    return m;
}

std::vector<Vec3> synthesizeShape(const FaceModel& model, const std::vector<double>& symmetric,
                                  const std::vector<double>& asymmetric)
{
    std::vector<Vec3> p = model.positions;
    const auto add = [&p](const std::vector<ShapeMode>& modes, const std::vector<double>& c) {
        // Only the smaller count of modes and coefficients applies: three coefficients against ten
        // modes move only the first three, and zero coefficients are skipped.
        for (size_t k = 0; k < modes.size() && k < c.size(); ++k)
            if (c[k] != 0.0)
                for (size_t i = 0; i < p.size(); ++i)
                    p[i] += modes[k].displacement[i] * c[k];
    };
    add(model.shape.symmetric, symmetric);
    add(model.shape.asymmetric, asymmetric);
    return p;
}

} // namespace modelgen
