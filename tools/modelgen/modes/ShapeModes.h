#pragma once
// Shape modes of the head: displacement fields over every vertex of skin and eyes (HeadMesh order),
// each scaled to one standard deviation of the population. Symmetric modes are mirror-symmetric,
// asymmetric ones antisymmetric, each list ordered by decreasing variance over the skin's surface; the
// first modes of each list are named proportions, the rest smooth local variation. Every mode's variance
// is designed and the mode scaled to it, so the order stays when the mean head changes a little.
#include "modelgen/mesh/HeadMesh.h"
#include "modelgen/common/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

struct ShapeMode {
    std::string name; // what the mode changes; empty for unnamed local variation
    std::vector<Vec3> displacement;
};

struct ShapeBasis {
    std::vector<ShapeMode> symmetric;
    std::vector<ShapeMode> asymmetric;
};

constexpr int kSymmetricShapeModes = 50;
constexpr int kAsymmetricShapeModes = 30;

// Each vertex's share of the skin's area (a third of its triangles' areas), summing to one; eye vertices
// have none of their own: they sit under the lids or move with the rim.
std::vector<double> surfaceShares(const HeadMesh& mesh, const std::vector<Vec3>& positions);

ShapeBasis buildShapeBasis(const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                           const std::vector<double>& share, uint32_t seed);

// Index of the named mode in a list, -1 when none has the name.
int modeIndex(const std::vector<ShapeMode>& modes, const std::string& name);

// Mean square of a mode's displacements over the skin's surface (weighted by each vertex's share of its
// area): its share of the shape variance, independent of how densely the mesh samples each region.
double modeVariance(const ShapeMode& mode, const std::vector<double>& share);

} // namespace modelgen
