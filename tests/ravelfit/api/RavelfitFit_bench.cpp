// Wall time of each stage of a whole fit of 1 to 3 rendered photographs with 1, 2, 4 and 8
// workers, and the speed-up of the whole fit over 1 worker. Arguments: the most photographs
// (default 3) and the most workers (default 8). The digest of each fit's coefficients and JPEG
// bytes shows that every worker count, and every faster version, gives the same result.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// FNV-1a over the result's four coefficient columns and its JPEG bytes.
std::uint32_t resultDigest(const QmoFitResultC& result)
{
    std::uint32_t h = 2166136261u;
    const auto add = [&h](const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<const unsigned char*>(data)[i]) * 16777619u;
    };
    for (const MvMatrixV<float>& c : result.coefficients)
        add(c.data(), c.numElems() * sizeof(float));
    add(result.jpeg.data(), result.jpeg.size());
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    const std::int32_t maxPhotos = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::uint32_t maxWorkers = argc > 2 ? std::uint32_t(std::atoi(argv[2])) : 8u;
    QmoFitStateC state;
    if (!loadGeneratedFitModelQuietly(state))
        return 1;
    const FitPhotographSet photos = renderWizardPhotographs(state.sam);
    const std::vector<MvppImage>& records = photos.records;

    std::printf("%6s %7s %8s %8s %8s %8s %8s %8s %8s %8s %8s %9s\n", "photos", "workers", "set-up", "landmark",
                "pass 1", "pass 2", "pass 3", "recon", "JPEG", "total", "speed-up", "digest");
    for (std::int32_t count = 1; count <= maxPhotos && count <= 3; ++count) {
        double oneWorker = 0.0;
        for (std::uint32_t workers = 1; workers <= maxWorkers; workers *= 2) {
            QmoFitResultC result;
            QmoFitRunReport times;
            auto start = std::chrono::steady_clock::now();
            qmoSetupFitImages(state, count, records.data());
            const double setup = secondsSince(start);
            const std::int32_t code = qmoRunFit(state, workers, &times);
            QmoFitResultTimes made;
            if (code == 0)
                qmoMakeFitResult(state, result, false, false, false, workers, &made);
            const double total = setup + times.landmarkFit + times.imagePass[0] + times.imagePass[1] +
                                 times.imagePass[2] + made.reconstruction + made.jpeg;
            if (workers == 1)
                oneWorker = total;
            std::printf("%6d %7u %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.2f  %08x%s\n", count, workers,
                        setup, times.landmarkFit, times.imagePass[0], times.imagePass[1], times.imagePass[2],
                        made.reconstruction, made.jpeg, total, oneWorker / total, unsigned(resultDigest(result)),
                        code == 0 ? "" : " (fit failed)");
        }
    }
    return 0;
}
