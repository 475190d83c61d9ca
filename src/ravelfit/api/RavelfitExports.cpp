// The seven exports of Ravelfit.dll and the library's process-wide state. Every export that can
// throw runs its body inside the export guard: no exception reaches the C caller.

#include "ravelfit/api/ExportGuard.h"
#include "ravelfit/api/QmoFitResult.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/core/diagnostics/LastErrorPrint.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/fit/QmoCancelPoll.h"

#include "common/LastError.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {

// Both exist from a successful initialisation until deallocation, and only then.
std::unique_ptr<QmoFitStateC> fitState;
std::unique_ptr<QmoFitResultC> fitResult;
bool mirrorSideDetail = false;

constexpr ExportFailureCodes initializeFailures{-3, -3, -2, -3};
constexpr ExportFailureCodes fitFailures{-7, -5, -8, -5};

void copyColumn(const MvMatrixV<float>& column, float* out)
{
    std::copy(column.data(), column.data() + column.rows(), out);
}

void copyResult(const QmoFitResultC& from, MvppFitResult& to)
{
    to.geometryBasisId = from.geometryBasisId;
    to.textureBasisId = from.textureBasisId;
    copyColumn(from.coefficients[0], to.symmetricShape);
    copyColumn(from.coefficients[1], to.asymmetricShape);
    copyColumn(from.coefficients[2], to.symmetricTexture);
    to.jpegSize = std::uint32_t(from.jpeg.size());
    to.jpegData = from.jpeg.empty() ? nullptr : from.jpeg.data();
}

std::int32_t initialize(const char* const paths[9])
{
    if (fitState)
        return 0;
    for (int i = 0; i < 9; ++i)
        if (paths[i] == nullptr)
            return -1;
    // A failed load leaves nothing allocated behind.
    auto state = std::make_unique<QmoFitStateC>();
    auto result = std::make_unique<QmoFitResultC>();
    if (!qmoLoadFitModel(*state, paths[0], paths[1], paths[2], paths[4], paths[3], paths[5], paths[6], paths[7],
                         paths[8]))
        return -3;
    fitState = std::move(state);
    fitResult = std::move(result);
    return 0;
}

std::int32_t fitImages(std::int32_t count, const MvppImage* images, bool preserveFacialHair, bool sideDetailOff,
                       MvppFitResult* result)
{
    if (count < 1 || count > 5)
        return -1;
    if (!fitState)
        return -2;
    if (result == nullptr)
        return -5;
    // The caller's thread is not one of ours: the scratch the fit made on it goes with the call.
    const MvThreadScratchScope scratchScope;
    // A failure prints the error of this call only: the store keeps the first error it was given.
    lastErrorClear();
    if (!qmoSetupFitImages(*fitState, count, images)) {
        lastErrorPrintIfSet();
        return -3;
    }
    // Refused here rather than by the synthesis model's own check, which would leave an assert
    // log in the caller's folder.
    if (std::size_t(count) > QmoSynthModelC::maxImages)
        mvThrow("At most four photographs are fitted at once; photographs given", std::to_string(count));
    // One pool of one worker per processor serves the whole fit.
    MvThreadPool pool;
    const std::int32_t run = qmoRunFit(*fitState, pool);
    if (run != 0) {
        lastErrorPrintIfSet();
        return run == -3 ? -4 : -5;
    }
    qmoMakeFitResult(*fitState, *fitResult, preserveFacialHair, sideDetailOff, mirrorSideDetail, pool);
    copyResult(*fitResult, *result);
    return 0;
}

} // namespace

extern "C" {

RAVELFIT_API int32_t mvppInitialize(const char* meshFile, const char* meanTextureFile, const char* geometryModesFile,
                                    const char* extraTextureModesFile0, const char* textureModesFile,
                                    const char* extraTextureModesFile1, const char* extraTextureModesFile2,
                                    const char* fadeImageFile, const char* maskImageFile)
{
    const char* const paths[9] = {
        meshFile,         meanTextureFile,        geometryModesFile,      extraTextureModesFile0,
        textureModesFile, extraTextureModesFile1, extraTextureModesFile2, fadeImageFile,
        maskImageFile};
    return runExport(initializeFailures, [&] { return initialize(paths); });
}

RAVELFIT_API int32_t mvppFitImages(int32_t count, const MvppImage* images, int32_t preserveFacialHair,
                                   int32_t sideDetailOff, MvppFitResult* result)
{
    return runExport(fitFailures,
                     [&] { return fitImages(count, images, preserveFacialHair != 0, sideDetailOff != 0, result); });
}

RAVELFIT_API void mvppSetCancelCallback(MvppCancelCallback callback)
{
    qmoSetStoredCancelCallback(callback);
}

RAVELFIT_API void mvppSetMirrorSideDetail(bool mirror)
{
    mirrorSideDetail = mirror;
}

RAVELFIT_API void mvppDeallocate(void)
{
    fitState.reset();
    fitResult.reset();
}

// A log file that cannot be opened is ignored: the diagnostics go on without it.
RAVELFIT_API void mvppLogFile(const char* path)
{
    runExport(ExportFailureCodes{0, 0, 0, 0}, [&] {
        if (path != nullptr)
            mvout.setLogFile(path);
        return 0;
    });
}

RAVELFIT_API void mvppDiagnostics(int32_t enable)
{
    runExport(ExportFailureCodes{0, 0, 0, 0}, [&] {
        mvout.logToConsole(enable != 0);
        return 0;
    });
}

} // extern "C"
