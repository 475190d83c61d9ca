// How close whole fits land to the photographed faces, over several faces and photograph sets:
// for a change that may not give the same bits (another order of summation), the fitted
// shapes' distances to the truth before and after tell whether accuracy got worse, where one
// fit alone would say little. Each face is the tests' photographed face or one with random
// symmetric shape coefficients; each set its frontal photograph alone and the frontal
// photograph with both profiles. Arguments: the number of faces (default 4) and of workers
// (default 2). Minutes under Wine: not a test of the suite.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoRunFit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Face 0 is the tests' photographed face; face k > 0 moves the eight broadest symmetric modes
// by normal deviates of 0.7 from seed k.
MvMatrixV<float> face(const Mv3LkSam& sam, unsigned k)
{
    if (k == 0)
        return photographedShape(sam);
    MvMatrixV<float> shape(std::uint32_t(sam.geometryModes(0).size()), 1);
    std::mt19937 random(k);
    std::normal_distribution<float> deviate(0.0f, 0.7f);
    for (std::uint32_t i = 0; i < shape.rows() && i < 8; ++i)
        shape[i] = deviate(random);
    return shape;
}

} // namespace

int main(int argc, char** argv)
{
    const unsigned faces = argc > 1 ? unsigned(std::atoi(argv[1])) : 4u;
    const std::uint32_t workers = argc > 2 ? std::uint32_t(std::atoi(argv[2])) : 2u;
    QmoFitStateC state;
    if (!loadGeneratedFitModelQuietly(state))
        return 1;
    MvThreadPool pool(workers);
    std::printf("%4s %6s %9s %9s\n", "face", "photos", "fitted", "mean");
    double sums[2] = {0.0, 0.0};
    for (unsigned k = 0; k < faces; ++k) {
        const MvMatrixV<float> truth = face(state.sam, k);
        const FitPhotographSet set = renderPhotographs(
            state.sam, truth, 100 + 3 * k, {mvview::frontal11, mvview::profileLeft9, mvview::profileRight9});
        for (const std::int32_t count : {1, 3}) {
            qmoSetupFitImages(state, count, set.records.data());
            if (qmoRunFit(state, pool) != 0) {
                std::printf("%4u %6d the landmark fit was too poor\n", k, count);
                continue;
            }
            const FittedShapeDistances distances = fittedShapeDistances(state, truth);
            sums[count == 1 ? 0 : 1] += distances.fitted;
            std::printf("%4u %6d %9.4f %9.4f\n", k, count, distances.fitted, distances.mean);
            std::fflush(stdout);
        }
    }
    std::printf("mean fitted distance: 1 photograph %.4f, 3 photographs %.4f\n", sums[0] / faces, sums[1] / faces);
    return 0;
}
