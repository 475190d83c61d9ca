#include "ravelfit/api/QmoRunFit.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"
#include "ravelfit/core/files/MvFileSystem.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/fit/Mv3FitFuncObsBpt.h"
#include "ravelfit/fit/Mv3FitFuncObsImg.h"
#include "ravelfit/fit/MvFit.h"
#include "ravelfit/fit/QmoCancelPoll.h"

#include <chrono>
#include <ctime>
#include <memory>

namespace {

MvFitSettings imagePassSettings(std::uint32_t iterationLimit)
{
    MvFitSettings settings;
    settings.tolerance = 3.0;
    settings.iterationLimit = iterationLimit;
    settings.cancelCheck = true;
    settings.cancelFunc = &qmoPollCancelStep;
    return settings;
}

// Initial steps of the image fit from "bootStep<N>" in the current directory, when present.
// A file shorter than N doubles leaves the missing steps at 0.0, as the read fills them.
void readStepFile(MvFitBasis& basis)
{
    const std::uint32_t n = basis.dofCount();
    const std::string path = "bootStep" + std::to_string(n);
    if (!mvFileReadable(path))
        return;
    MvMatrixV<double> steps(n, 1);
    MvIfstream in(path, std::ios::in | std::ios::binary, false);
    in.read(reinterpret_cast<char*>(steps.data()), std::streamsize(n) * 8);
    basis.setSteps(steps);
}

// Wall seconds since the last call, into `slot` when there is one.
class StageClock {
public:
    void lap(double* slot)
    {
        const auto now = std::chrono::steady_clock::now();
        if (slot != nullptr)
            *slot = std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

} // namespace

std::int32_t qmoRunFit(QmoFitStateC& state, MvThreadPool& pool, QmoFitRunReport* report)
{
    StageClock stages;
    const std::size_t n = state.images.size();
    mvCheckInternal(n != 0, mvid::likentoRunNoImages);
    qmoActivateCancelCallback();
    state.synthModel = QmoSynthModelC();
    state.synthModel.initForFit(state.sam, state.images);

    // Landmark fit: cameras and shape meet the user points. Its evaluations take microseconds,
    // far less than waking a worker, so they run on this thread.
    auto landmarkFunc =
        std::make_unique<Mv3FitFuncObsBptFunc>(state.synthModel, Mv3FitFuncObsBptFunc::OnCallerThread());
    MvFitBasis landmarkBasis(*landmarkFunc);
    mvFitBasisInit(landmarkBasis, *landmarkFunc);
    MvFitResult landmarkResult;
    mvFit(MvFitSettings(), landmarkResult, landmarkBasis, MvMatrixV<double>());
    stages.lap(report ? &report->landmarkFit : nullptr);
    if (report != nullptr)
        report->landmarkMerit = landmarkResult.merit;
    if (qmoLandmarkFitTooPoor(landmarkResult.merit, n))
        return -3;
    qmoPollCancelStep();

    const std::clock_t start = std::clock();
    Mv3FitFuncObsImgFunc imageFunc(landmarkFunc->synthModel(), pool);
    landmarkFunc.reset();
    MvFitBasis imageBasis(imageFunc);
    mvFitBasisInit(imageBasis, imageFunc);
    imageFunc.setLevel(3);
    imageFunc.setNoiseVariance(20000.0);
    readStepFile(imageBasis);

    // The image error is read only for a report: the merit at the state is computed by each
    // pass anyway, so reading it adds no evaluation.
    const auto imagePass = [&](unsigned pass, std::uint32_t iterationLimit) {
        MvFitResult passResult;
        stages.lap(nullptr);
        if (report != nullptr)
            report->imageErrorStart[pass] = imageFunc.stateResult().data;
        qmoResetEvalTally();
        mvFit(imagePassSettings(iterationLimit), passResult, imageBasis, MvMatrixV<double>());
        stages.lap(report ? &report->imagePass[pass] : nullptr);
        if (report != nullptr) {
            report->evaluations[pass] = qmoEvalTally();
            report->imageErrorEnd[pass] = imageFunc.stateResult().data;
        }
    };
    imagePass(0, 1);
    imageFunc.setNoiseVariance(2000.0);
    imagePass(1, 2);
    imageFunc.setLevel(2);
    imagePass(2, 2);
    state.synthModel = imageFunc.synthModel();

    const long milliseconds = long((std::clock() - start) * 1000 / CLOCKS_PER_SEC);
    mvout << mvNewline << "Fitting time: " << float(milliseconds) * 0.001f;
    return 0;
}
