// Time per call of the generated fitting model's synthesis, which every merit of the image fit
// runs: geometry and normals, texture of the main modes and an extra set's change, whole and in
// the face region alone as the merit makes them, and the render texture, whole and as the merit
// makes it, the face region alone. All coefficients are non-zero, so no mode is
// skipped. Prints figures only.

#include "GeneratedModel.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/maths/MvScaledSums.h"
#include "support/MicrosecondsPerCall.h"

#include <cstdio>

namespace {

MvMatrixV<float> column(std::size_t rows, float value)
{
    return MvMatrixV<float>(std::uint32_t(rows), 1, value);
}

double microsecondsPerCall(const std::function<void()>& call)
{
    return benchsupport::microsecondsPerCall(call, {3, 3, 200000.0});
}

// The shape synthesis's sums alone, the model's 80 modes over its vertex list two modes at a
// time, in each variant this processor runs, side by side.
void benchShapeSums(std::size_t vertexCount)
{
    const std::size_t n = 3 * vertexCount;
    std::vector<std::vector<float>> offsets(80, std::vector<float>(n));
    for (std::size_t k = 0; k < offsets.size(); ++k)
        for (std::size_t i = 0; i < n; ++i)
            offsets[k][i] = float((i * 7 + k * 13) % 101) * 0.01f - 0.5f;
    std::vector<float> vertices(n, 0.0f);
    const float c[2] = {0.3f, -0.2f};
    const auto pass = [&](MvVectorIsa isa) {
        for (std::size_t k = 0; k + 1 < offsets.size(); k += 2) {
            const float* in[2] = {offsets[k].data(), offsets[k + 1].data()};
            mvAddScaledFloats(vertices.data(), in, c, 2, n, isa);
        }
    };
    for (const MvVectorIsa isa : mvVectorIsasHere())
        std::printf("  shape mode sums    %10.1f us (%s)\n", microsecondsPerCall([&] { pass(isa); }),
                    mvVectorIsaName(isa));
}

} // namespace

int main()
{
    mvout.logToConsole(false);
    Mv3LkSam sam;
    try {
        loadGeneratedModel(sam);
    } catch (const MvException& e) {
        std::printf("the generated fitting model does not load: %s\n", e.text().c_str());
        return 1;
    }
    const Mv3CoefficientPair shape = {column(sam.modeCount(0, 0), 0.3f), column(sam.modeCount(0, 1), -0.2f)};
    const Mv3CoefficientPair texture = {column(sam.modeCount(1, 0), 0.3f), column(sam.modeCount(1, 1), -0.2f)};
    const MvMatrixV<float> extra = column(sam.extraTextureModes(0).size(), 0.5f);

    std::vector<MvVec3f> vertices, normals;
    Mv3FloatPlanes base;
    Mv3FixedPlanes delta;
    QimImgT<QimRgbaT<float>> rendered;
    sam.synthTexture(texture, base);
    sam.extraTextureDelta(0, extra, delta);

    std::printf("Mv3LkSam of the generated model: %zu vertices, %zu + %zu geometry modes, %zu texture modes\n",
                sam.surface().vertices().size(), sam.modeCount(0, 0), sam.modeCount(0, 1), sam.modeCount(1, 0));
    std::printf("  synthGeometry      %10.1f us\n",
                microsecondsPerCall([&] { sam.synthGeometry(shape, vertices, normals); }));
    std::printf("  synthTexture       %10.1f us\n", microsecondsPerCall([&] { sam.synthTexture(texture, base); }));
    std::printf("  extraTextureDelta  %10.1f us (%zu modes)\n",
                microsecondsPerCall([&] { sam.extraTextureDelta(0, extra, delta); }), sam.extraTextureModes(0).size());
    std::printf("  synthFaceTexture   %10.1f us\n", microsecondsPerCall([&] { sam.synthFaceTexture(texture, base); }));
    std::printf("  extraFaceTextureDelta %7.1f us\n",
                microsecondsPerCall([&] { sam.extraFaceTextureDelta(0, extra, delta); }));
    std::printf("  renderTexture      %10.1f us\n",
                microsecondsPerCall([&] { sam.renderTexture(base, delta, delta, rendered); }));
    std::printf("  renderFaceTexture  %10.1f us\n",
                microsecondsPerCall([&] { sam.renderFaceTexture(base, delta, delta, rendered); }));
    benchShapeSums(sam.surface().vertices().size());
    return 0;
}
