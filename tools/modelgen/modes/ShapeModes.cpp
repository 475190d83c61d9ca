#include "ShapeModes.h"

#include "DesignedShapeFields.h"

#include "PlaceOnFace.h"
#include "modelgen/common/Random.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// The first local bump's deviation (cm over the skin's surface); each later one is 0.92 times the one before.
// Low enough that random faces add no more curvature to the lower cheek than its limit
// (ShapeModes.RandomFacesAddNoBumpsToTheJawOrTheCheeks).
constexpr double kFirstBumpDeviation = 0.017 * 0.66;
constexpr double kBumpDecay = 0.92;
// Bumps' radii (cm): drawn between these, and the radius at which a bump keeps its full deviation.
constexpr double kNarrowestBump = 2.2, kBroadestBump = 3.6, kPlainBumpRadius = 2.9;

// Local variation: an outward bump at a random place of the front of the face, smaller for later modes.
// Its place, size and deviation come from the seed alone, so that a change of the mean head moves the
// bump with the skin and leaves the modes' order as it was.
DesignedField randomBump(Random& random, const std::vector<Vec3>& positions, double symmetry, int k)
{
    // Broad enough to read as a change of the face's shape, not as a lump on it.
    const double radius = random.uniform(kNarrowestBump, kBroadestBump);
    FrontPlace place;
    do
        place = randomFrontPlace(random);
    // An antisymmetric bump on the midline would cancel itself out.
    while (symmetry < 0.0 && std::abs(place.x) < 0.5 * radius);
    const double amplitude = random.uniform() < 0.5 ? -1.0 : 1.0;
    const Vec3 centre = frontmostAt(positions, {}, place);
    // A bump's curvature grows with its height over its radius squared: narrow bumps are made lower. A bump
    // and its mirror image 2x apart overlap by exp(-2 x^2 / r^2), which decides the share of the bump's
    // variance that its (anti)symmetric part keeps.
    const double overlap = std::exp(-2.0 * place.x * place.x / (radius * radius));
    const double deviation = kFirstBumpDeviation * std::pow(kBumpDecay, k) *
                             (radius * radius / (kPlainBumpRadius * kPlainBumpRadius)) *
                             std::sqrt(0.5 * (1.0 + symmetry * overlap));
    return {"", deviation,
            [=](const Vec3& p) { return outwards(p) * (amplitude * gaussian(length(p - centre), radius)); }};
}

// Mirror-symmetric (sign +1) or antisymmetric (-1) part of a field sampled at the vertices, scaled to
// its designed deviation: the root mean square of the displacements over the skin's surface.
ShapeMode sampled(const DesignedField& f, const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                  const std::vector<double>& share, double symmetry)
{
    std::vector<Vec3> raw(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        raw[i] = f.field(positions[i]);
    ShapeMode mode{f.name, std::vector<Vec3>(positions.size())};
    for (size_t i = 0; i < positions.size(); ++i)
        mode.displacement[i] = (raw[i] + mirrored(raw[mirror[i]]) * symmetry) * 0.5;
    const double scale = f.deviation / std::sqrt(modeVariance(mode, share));
    for (Vec3& d : mode.displacement)
        d = d * scale;
    return mode;
}

// Ordered by the designed deviations, which the scaling makes the modes' variances: the order follows the
// design, not the mean head.
std::vector<ShapeMode> buildList(std::vector<DesignedField> fields, int count, double symmetry,
                                 const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                                 const std::vector<double>& share, Random& random)
{
    for (int k = 0; static_cast<int>(fields.size()) < count; ++k)
        fields.push_back(randomBump(random, positions, symmetry, k));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const DesignedField& a, const DesignedField& b) { return a.deviation > b.deviation; });
    std::vector<ShapeMode> modes;
    for (const DesignedField& f : fields)
        modes.push_back(sampled(f, positions, mirror, share, symmetry));
    return modes;
}

} // namespace

std::vector<double> surfaceShares(const HeadMesh& mesh, const std::vector<Vec3>& positions)
{
    std::vector<double> share(positions.size(), 0.0);
    double total = 0.0;
    for (const Triangle& t : mesh.skin.triangles) {
        const Vec3& a = positions[t[0]];
        const double area = 0.5 * length(cross(positions[t[1]] - a, positions[t[2]] - a));
        for (int c : t)
            share[c] += area / 3.0;
        total += area;
    }
    for (double& s : share)
        s /= total;
    return share;
}

double modeVariance(const ShapeMode& mode, const std::vector<double>& share)
{
    double sum = 0.0;
    for (size_t i = 0; i < mode.displacement.size(); ++i)
        sum += share[i] * dot(mode.displacement[i], mode.displacement[i]);
    return sum;
}

int modeIndex(const std::vector<ShapeMode>& modes, const std::string& name)
{
    for (size_t k = 0; k < modes.size(); ++k)
        if (modes[k].name == name)
            return static_cast<int>(k);
    return -1;
}

ShapeBasis buildShapeBasis(const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                           const std::vector<double>& share, uint32_t seed)
{
    Random random(seed);
    ShapeBasis basis;
    basis.symmetric = buildList(symmetricFields(), kSymmetricShapeModes, 1.0, positions, mirror, share, random);
    basis.asymmetric = buildList(asymmetricFields(), kAsymmetricShapeModes, -1.0, positions, mirror, share, random);
    return basis;
}

} // namespace modelgen
