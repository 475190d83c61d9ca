// Wall time of each stage of a whole fit of rendered photographs with 1, 2, 4 and 8 workers,
// and the speed-up of the whole fit over 1 worker; then, per image pass, the evaluations of
// each kind and the milliseconds one of them took on its worker, and where the wall time went. Arguments: the
// photograph counts as digits (default 123: one, two and three photographs) and the worker counts as digits (default
// 1248); the speed-up needs the 1-worker row; a third argument "both" fits each row twice, with the baseline's vector
// loops and with the widest this processor runs. The digest of each fit's coefficients and JPEG bytes, and that of
// every fitted parameter (cameras, lights and responses too), show that every worker count, and every faster version,
// gives the same result.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/core/maths/MvVectorIsa.h"

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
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

// FNV-1a over the normalised values of every image-fit parameter.
std::uint32_t parameterDigest(QmoSynthModelC& model)
{
    const MvMatrixV<double> values = model.imageFitValues();
    std::uint32_t h = 2166136261u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.numElems() * sizeof(double); ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// Per image pass: the evaluations of each kind with their mean time on a worker; then the wall
// seconds the fitter waited for each phase, the rest of the pass on the fitter's own thread
// (eigen decompositions, axis products, setting parameters), the seconds the Hessian's rows took
// on the workers, and the worker seconds of the derivative updates that ran no evaluation (idle
// workers and task overhead).
void printEvaluations(const QmoFitRunReport& times, std::uint32_t workers)
{
    for (unsigned pass = 0; pass < 3; ++pass) {
        const QmoEvalFigures& figures = times.evaluations[pass];
        std::printf("%15s pass %u:", "", pass + 1);
        double axisSeconds = 0.0;
        for (unsigned k = 0; k < qmoEvalKindCount; ++k) {
            const std::uint64_t n = figures.evaluations[k];
            std::printf(" %s %llu x %.2f ms", qmoEvalKindName(QmoEvalKind(k)), static_cast<unsigned long long>(n),
                        n == 0 ? 0.0 : figures.seconds[k] * 1000.0 / double(n));
            if (QmoEvalKind(k) != QmoEvalKind::state)
                axisSeconds += figures.seconds[k];
        }
        std::printf("\n%22s waits:", "");
        double waited = 0.0;
        for (unsigned p = 0; p < qmoFitPhaseCount; ++p) {
            std::printf(" %s %.3f s", qmoFitPhaseName(QmoFitPhase(p)), figures.phaseSeconds[p]);
            waited += figures.phaseSeconds[p];
        }
        const double derivatives = figures.phaseSeconds[unsigned(QmoFitPhase::derivatives)];
        std::printf(", own thread %.3f s; Hessian rows %.3f s, derivative idle %.3f s\n",
                    times.imagePass[pass] - waited, figures.productSeconds, derivatives * workers - axisSeconds);
    }
}

// The rows of one photograph count: each worker count with the widest vector loops this
// processor runs, or, for figures side by side, first with the baseline's and then with those.
std::vector<std::pair<char, MvVectorIsa>> rowVariants(const std::string& workerCounts, bool bothVariants)
{
    std::vector<std::pair<char, MvVectorIsa>> rows;
    for (const char workerDigit : workerCounts)
        for (const MvVectorIsa isa : bothVariants ? mvVectorIsasHere() : std::vector<MvVectorIsa>{mvBestVectorIsa()})
            rows.emplace_back(workerDigit, isa);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string photoCounts = argc > 1 ? argv[1] : "123";
    const std::string workerCounts = argc > 2 ? argv[2] : "1248";
    // A third argument "both" fits each row with the baseline's vector loops and then the widest.
    const bool bothVariants = argc > 3 && std::string(argv[3]) == "both";
    QmoFitStateC state;
    if (!loadGeneratedFitModelQuietly(state))
        return 1;
    const FitPhotographSet photos = renderWizardPhotographs(state.sam);
    const std::vector<MvppImage>& records = photos.records;

    std::printf("%6s %7s %8s %8s %8s %8s %8s %8s %8s %8s %8s %9s %9s\n", "photos", "workers", "set-up", "landmark",
                "pass 1", "pass 2", "pass 3", "recon", "JPEG", "total", "speed-up", "digest", "params");
    for (const char digit : photoCounts) {
        const std::int32_t count = digit - '0';
        if (count < 1 || count > 3)
            continue;
        double oneWorker = 0.0;
        for (const auto& [workerDigit, isa] : rowVariants(workerCounts, bothVariants)) {
            const std::uint32_t workers = std::uint32_t(workerDigit - '0');
            if (workers < 1 || workers > 9)
                continue;
            mvLimitVectorIsa(isa);
            QmoFitResultC result;
            QmoFitRunReport times;
            // The fit's one pool, for its graphs and its reconstruction.
            MvThreadPool pool(workers);
            auto start = std::chrono::steady_clock::now();
            qmoSetupFitImages(state, count, records.data());
            const double setup = secondsSince(start);
            const std::int32_t code = qmoRunFit(state, pool, &times);
            QmoFitResultTimes made;
            if (code == 0)
                qmoMakeFitResult(state, result, false, false, false, pool, &made);
            const double total = setup + times.landmarkFit + times.imagePass[0] + times.imagePass[1] +
                                 times.imagePass[2] + made.reconstruction + made.jpeg;
            if (workers == 1)
                oneWorker = total;
            std::printf("%6d %7u %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.2f  %08x  %08x%s%s%s\n", count,
                        workers, setup, times.landmarkFit, times.imagePass[0], times.imagePass[1], times.imagePass[2],
                        made.reconstruction, made.jpeg, total, oneWorker > 0.0 ? oneWorker / total : 0.0,
                        unsigned(resultDigest(result)), unsigned(parameterDigest(state.synthModel)),
                        bothVariants ? "  " : "", bothVariants ? mvVectorIsaName(isa) : "",
                        code == 0 ? "" : " (fit failed)");
            printEvaluations(times, workers);
            std::fflush(stdout);
        }
    }
    return 0;
}
