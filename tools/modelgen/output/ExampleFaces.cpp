/*
 * Draws a fixed set of example faces from the control file's statistics and saves each one as
 * coefficient blocks. exampleFaces builds the faces from one seeded generator, in this order: the
 * overall average, then the two gender averages when there are exactly two genders, then one
 * spread-out example for each group after the first. writeExampleFace copies each block into a
 * one-column matrix and saves it.
 */
#include "ExampleFaces.h"

#include "modelgen/common/Random.h"

#include "plastiq/face/MvFile.h"

namespace modelgen {

namespace {

// A fixed seed gives the same examples on every run.
constexpr uint32_t kExampleSeed = 31;
// How far the example faces of the groups spread about their group's mean.
constexpr double kExampleSpread = 0.7;

ExampleFace face(const std::string& name, const modelfiles::CtlContent& controls, const std::vector<float>& joint,
                 const std::vector<float>& meanShape, const std::vector<float>& meanTexture, double spread,
                 Random& random)
{
    // joint is an n by n row-major matrix over the shape coefficients and then the texture ones.
    // With 3 shape and 2 texture coefficients, n is 5, and row 4 becomes the second
    // texture-symmetric value.
    const size_t gs = meanShape.size(), n = gs + meanTexture.size();
    std::vector<double> z(n);
    // Draws are made even at spread 0, so the averages still advance the generator, and the later
    // examples depend on the averages being made first.
    for (double& v : z)
        v = spread * random.normal();
    ExampleFace f{name, controls.geometryBasisId, controls.textureBasisId, {}};
    // Symmetric blocks: mean + joint colouring x z, shape rows first.
    for (size_t r = 0; r < n; ++r) {
        double v = r < gs ? meanShape[r] : meanTexture[r - gs];
        for (size_t c = 0; c < n; ++c)
            v += joint[r * n + c] * z[c];
        (r < gs ? f.blocks[0] : f.blocks[2]).push_back(static_cast<float>(v));
    }
    // The asymmetric shape block gets its own draws at half the spread; this function never fills
    // the texture-asymmetric block.
    for (int k = 0; k < controls.sizes[1]; ++k)
        f.blocks[1].push_back(static_cast<float>(0.5 * spread * random.normal()));
    return f;
}

} // namespace

std::vector<ExampleFace> exampleFaces(const modelfiles::CtlContent& controls)
{
    Random random(kExampleSeed);
    std::vector<ExampleFace> faces;
    const auto& all = controls.groups[0];
    faces.push_back(face("Average Face", controls, all.joint, all.meanShape, all.meanTexture, 0.0, random));
    if (controls.genders.size() == 2) {
        faces.push_back(face("Average Man", controls, controls.genders[0].joint, controls.genders[0].meanShape,
                             controls.genders[0].meanTexture, 0.0, random));
        faces.push_back(face("Average Woman", controls, controls.genders[1].joint, controls.genders[1].meanShape,
                             controls.genders[1].meanTexture, 0.0, random));
    }
    for (int g = 1; g < modelfiles::kCtlGroupCount; ++g) {
        const auto& group = controls.groups[g];
        faces.push_back(face("Example " + std::to_string(g), controls, group.joint, group.meanShape, group.meanTexture,
                             kExampleSpread, random));
    }
    return faces;
}

bool writeExampleFace(const std::string& path, const ExampleFace& face)
{
    QanSavedFace saved;
    saved.geometryBasisId = face.geometryBasisId;
    saved.textureBasisId = face.textureBasisId;
    for (int b = 0; b < static_cast<int>(face.blocks.size()); ++b) {
        QanBlock& block = saved.coeffs.block(b);
        block.resize(static_cast<uint32_t>(face.blocks[b].size()), 1);
        for (size_t r = 0; r < face.blocks[b].size(); ++r)
            block(static_cast<uint32_t>(r), 0) = face.blocks[b][r];
    }
    return qanSaveMvFile(path, saved);
}

} // namespace modelgen
