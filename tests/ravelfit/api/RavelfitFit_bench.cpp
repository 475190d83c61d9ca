// Wall time of each stage of a whole fit of 1 to 3 rendered photographs with 1, 2, 4 and 8
// workers, and the speed-up of the whole fit over 1 worker. Arguments: the most photographs
// (default 3) and the most workers (default 8).

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const std::int32_t maxPhotos = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::uint32_t maxWorkers = argc > 2 ? std::uint32_t(std::atoi(argv[2])) : 8u;
    mvout.logToConsole(false);
    QmoFitStateC state;
    if (!loadGeneratedFitModel(state)) {
        std::printf("the generated fitting model did not load\n");
        return 1;
    }
    const MvMatrixV<float> truth = photographedShape(state.sam);
    std::vector<FitPhotograph> photos;
    std::vector<MvppImage> records;
    for (unsigned k = 0; k < 3; ++k)
        photos.push_back(renderPhotograph(state.sam, truth, 3.0f, 2, 20 + k));
    for (const FitPhotograph& p : photos)
        records.push_back(p.record());

    std::printf("%6s %7s %8s %8s %8s %8s %8s %8s %8s %8s\n", "photos", "workers", "set-up", "landmark", "pass 1",
                "pass 2", "pass 3", "result", "total", "speed-up");
    for (std::int32_t count = 1; count <= maxPhotos && count <= 3; ++count) {
        double oneWorker = 0.0;
        for (std::uint32_t workers = 1; workers <= maxWorkers; workers *= 2) {
            QmoFitResultC result;
            QmoFitRunReport times;
            auto start = std::chrono::steady_clock::now();
            qmoSetupFitImages(state, count, records.data());
            const double setup = secondsSince(start);
            const std::int32_t code = qmoRunFit(state, workers, &times);
            start = std::chrono::steady_clock::now();
            if (code == 0)
                qmoMakeFitResult(state, result, false, false, false, workers);
            const double make = secondsSince(start);
            const double total =
                setup + times.landmarkFit + times.imagePass[0] + times.imagePass[1] + times.imagePass[2] + make;
            if (workers == 1)
                oneWorker = total;
            std::printf("%6d %7u %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.2f%s\n", count, workers, setup,
                        times.landmarkFit, times.imagePass[0], times.imagePass[1], times.imagePass[2], make, total,
                        oneWorker / total, code == 0 ? "" : " (fit failed)");
        }
    }
    return 0;
}
