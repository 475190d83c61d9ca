// The Likento run: Start Now packs the photographs and points, loads the fitting model and fits
// on a worker thread behind the modal progress window; the end-of-fit message reports a failure
// or applies the fitted face as one undo step.

#include "plastiq/face/CompSam.h"
#include "plastiq/pages/MorvaneFitCancel.h"
#include "plastiq/pages/MorvaneTabPhoto.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/services/MvModalProgressBar.h"
#include "platform/win/ScopedKernelHandle.h"
#include "plastiq/util/InternalError.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <process.h>

#include <utility>

namespace {

namespace ids = internal_error_ids;

const char* const failedCaption = "Likento Failed";

void failureBox(HWND window, const std::string& text, const char* caption = failedCaption)
{
    morvaneMessageBox(window, text, caption, MB_ICONERROR);
}

HWND mainWindowOf(HWND page)
{
    return GetParent(GetParent(page));
}

void advanceProgress(void* progress)
{
    static_cast<MvModalProgressBar*>(progress)->step();
}

// Loads the fitting model from the current folder; false, after its message, when the run stops.
bool initializeFitter(HWND window)
{
    const int32_t code = mvppInitialize("qd.tri", "qd.bmp", "qd.egm", "qdH.egt", "qd.egt", "qdF.egt", "qdP.egt",
                                        "qdFade.bmp", "qdMask.bmp");
    if (code == -2) {
        failureBox(window, "Out of memory, cannot perform Likento");
        return false;
    }
    if (code == -3) {
        failureBox(window, "Unable to find Likento files");
        return false;
    }
    if (code != 0)
        internalError(ids::likentoInitializeUnexpected);
    return true;
}

} // namespace

void MorvaneTabPhotoC::startFit(HWND window)
{
    // The main window is disabled during a run, but a Start Now already queued, or sent by
    // another program, must not repack the block the worker reads.
    if (fitParams_.thread != nullptr)
        return;
    morvanePackFitParams(photos_, fitParams_);
    bool preserveFacialHair = true;
    morvaneReadPreserveFacialHair(&preserveFacialHair);
    bool useSideDetail = false;
    morvaneReadUseSidePhotoDetail(&useSideDetail);

    // The library reads its model files from the current folder; the user's folder comes back
    // when the run ends, so that later relative paths do not resolve inside "Internal".
    runFolder_ = std::make_unique<MorvaneWorkingFolderKeeper>();
    SetCurrentDirectoryA((morvaneProgramFolder() + "Internal\\").c_str());
    try {
        if (fitParams_.imageCount == 2)
            mvppSetMirrorSideDetail(true);
        if (!initializeFitter(window)) {
            runFolder_.reset();
            return;
        }
        morvaneClearFitCancel();
        mvppSetCancelCallback(morvaneFitCancelCallback);
        fitParams_.preserveFacialHair = preserveFacialHair ? 1 : 0;
        fitParams_.sideDetailOff = useSideDetail ? 0 : 1;
        fitParams_.pageWindow = window;
        // _beginthreadex, not CreateThread: the fit uses the C runtime on this thread.
        fitParams_.thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, fitThread, &fitParams_, 0, nullptr));
        if (fitParams_.thread == nullptr) {
            runFolder_.reset();
            failureBox(window, "Could not create Likento calculation thread");
            return;
        }
        progress_.reset();
        progress_ = std::make_unique<MvModalProgressBar>("Performing Likento", 6, morvaneRequestFitCancel, this,
                                                         mainWindowOf(window));
    } catch (...) {
        // A progress window half made may have disabled the main window; the worker, when it
        // runs, still ends the run with its message.
        progress_.reset();
        EnableWindow(mainWindowOf(window), TRUE);
        failureBox(window, "Unhandled fatal exceptions during Likento.", "Unexpected Likento Termination");
        return;
    }
    progressSink_ = {advanceProgress, progress_.get()};
    morvaneRegisterFitProgress(&progressSink_);
}

unsigned __stdcall MorvaneTabPhotoC::fitThread(void* block)
{
    MorvaneFitParams& params = *static_cast<MorvaneFitParams*>(block);
    params.resultCode = mvppFitImages(params.imageCount, params.records.data(), params.preserveFacialHair,
                                      params.sideDetailOff, &params.result);
    // Posted after the last write to the block: the page reads the code and the result on it.
    PostMessageA(params.pageWindow, qanMsgFitFinished, 0, 0);
    return 0;
}

void MorvaneTabPhotoC::onFitFinished(HWND window)
{
    // The worker posted this as its last act; once it has ended the block is the page's alone
    // and no progress step can reach the window destroyed next.
    endThread();
    morvaneRegisterFitProgress(nullptr);
    progress_.reset();
    runFolder_.reset();

    // The fitter stops polling for its last stage, so a Cancel pressed then finds the fit won;
    // the person asked for no new face all the same.
    const int code = morvaneFitCancelRequested() ? -7 : fitParams_.resultCode;
    bool applied = false;
    if (code != 0) {
        const std::string text = morvaneFitFailureText(code);
        if (!text.empty())
            failureBox(window, text);
    } else {
        QanSavedFace face = morvaneSavedFaceFromFit(fitParams_.result);
        mvppDeallocate();
        view_->makeCurrent();
        pushUndo(window, -1);
        applied = view_->faceModel()->applySavedFace(face);
        if (!applied)
            failureBox(window, "The fitted face does not suit the current model set.");
        // The children too: the view, the panels and the page all show the new face.
        RedrawWindow(mainWindowOf(window), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    mvppDeallocate();
    view_->makeCurrent();
    // After a failure the photographs and points stay, so the user can correct them and retry.
    if (applied)
        resetWizard(window);
}

void MorvaneTabPhotoC::endThread()
{
    const ScopedKernelHandle thread(std::exchange(fitParams_.thread, nullptr));
    if (thread)
        WaitForSingleObject(thread.get(), INFINITE);
}

void MorvaneTabPhotoC::pushUndo(HWND window, int tag)
{
    QanCoeffSet snapshot;
    view_->faceModel()->getCoeffs(snapshot);
    SendMessageA(mainWindowOf(window), qanMsgPushUndo, static_cast<WPARAM>(tag), reinterpret_cast<LPARAM>(&snapshot));
}
