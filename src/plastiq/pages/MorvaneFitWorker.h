#pragma once
// The worker thread of a Likento run: it calls the fit on the packed input, stores the return
// code and posts the end-of-fit message to the page. The user-interface thread reads the code
// and the result only after that message arrived, which the worker posts after its last write.

#include "plastiq/pages/MorvaneFitInput.h"
#include "plastiq/shell/MorvaneMessages.h"

#include <windows.h>

// The fitter's entry, mvppFitImages in the program; a stand-in in the tests.
using MorvaneFitFunction = int32_t (*)(int32_t count, const MvppImage* images, int32_t preserveFacialHair,
                                       int32_t sideDetailOff, MvppFitResult* result);

class MorvaneFitWorker {
public:
    MorvaneFitWorker() = default;
    ~MorvaneFitWorker() { endThread(); }
    MorvaneFitWorker(const MorvaneFitWorker&) = delete;
    MorvaneFitWorker& operator=(const MorvaneFitWorker&) = delete;

    // Starts the fit of `input` (which must stay in place) on a new thread; false when none could
    // be made. The result code reads -10 until the run has ended.
    bool start(MorvaneFitFunction fit, const MorvaneFitInput* input, int preserveFacialHair, int sideDetailOff,
               HWND page);
    // Waits for a running worker without a time limit and forgets its handle.
    void endThread();
    bool running() const { return thread != nullptr && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; }

    int resultCode() const { return code; }
    const MvppFitResult& result() const { return fitResult; }

private:
    static unsigned __stdcall fitThread(void* worker);

    HANDLE thread = nullptr;
    MorvaneFitFunction fitFunction = nullptr;
    const MorvaneFitInput* fitInput = nullptr;
    int preserveHair = 1;
    int sideOff = 1;
    HWND pageWindow = nullptr;
    MvppFitResult fitResult{};
    int code = -10;
};
