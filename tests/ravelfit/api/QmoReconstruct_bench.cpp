// Wall time of the detail texture alone, without a fit: three rendered photographs (frontal and
// both profiles) reconstructed by the model at its prior cameras, with 1 up to the given number
// of workers (default 2). The digests of the reconstructions and of the JPEG bytes show that
// every worker count, and every faster version, gives the same result.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/core/image/QimMagnify.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// FNV-1a.
struct Digest {
    std::uint32_t h = 2166136261u;
    void add(const void* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<const unsigned char*>(data)[i]) * 16777619u;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::uint32_t maxWorkers = argc > 1 ? std::uint32_t(std::atoi(argv[1])) : 2u;
    QmoFitStateC state;
    if (!loadGeneratedFitModelQuietly(state))
        return 1;
    const FitPhotographSet photos = renderWizardPhotographs(state.sam);
    if (!qmoSetupFitImages(state, 3, photos.records.data()) || !state.synthModel.initForFit(state.sam, state.images)) {
        std::printf("the photographs were not set up\n");
        return 1;
    }
    QimImgT<unsigned char> mask;
    qimMagnifyPow2(state.mask, mask, state.photos[0].width() / state.mask.width());

    std::printf("%7s %8s %9s %8s %8s %9s\n", "workers", "textures", "digest", "recon", "JPEG", "digest");
    for (std::uint32_t workers = 1; workers <= maxWorkers; workers *= 2) {
        MvThreadPool pool(workers);
        auto start = std::chrono::steady_clock::now();
        const auto textures = state.synthModel.reconstructTextures(state.photos, mask, pool);
        const double texturesTime = secondsSince(start);
        Digest textureDigest;
        for (const auto& t : textures)
            textureDigest.add(&*t.begin(), t.width() * t.height() * sizeof(*t.begin()));

        QmoFitResultC result;
        QmoFitResultTimes made;
        qmoMakeFitResult(state, result, false, false, false, pool, &made);
        Digest jpegDigest;
        jpegDigest.add(result.jpeg.data(), result.jpeg.size());
        std::printf("%7u %8.3f  %08x %8.3f %8.3f  %08x\n", workers, texturesTime, unsigned(textureDigest.h),
                    made.reconstruction, made.jpeg, unsigned(jpegDigest.h));
    }
    return 0;
}
