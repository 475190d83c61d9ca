#include "plastiq/pages/MorvaneFitWorker.h"

#include <process.h>

bool MorvaneFitWorker::start(MorvaneFitFunction fit, const MorvaneFitInput* input, int preserveFacialHair,
                             int sideDetailOff, HWND page)
{
    endThread();
    fitFunction = fit;
    fitInput = input;
    preserveHair = preserveFacialHair;
    sideOff = sideDetailOff;
    pageWindow = page;
    fitResult = MvppFitResult{};
    code = -10;
    // _beginthreadex, not CreateThread: the fitter uses the C runtime on this thread.
    const uintptr_t handle = _beginthreadex(nullptr, 0, fitThread, this, 0, nullptr);
    thread = reinterpret_cast<HANDLE>(handle);
    return thread != nullptr;
}

void MorvaneFitWorker::endThread()
{
    if (thread == nullptr)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

unsigned __stdcall MorvaneFitWorker::fitThread(void* object)
{
    MorvaneFitWorker& worker = *static_cast<MorvaneFitWorker*>(object);
    const MorvaneFitInput& input = *worker.fitInput;
    worker.code = worker.fitFunction(input.imageCount, input.records.data(), worker.preserveHair, worker.sideOff,
                                     &worker.fitResult);
    // Posted after the last write of the code and the result: the page reads them on this message.
    PostMessageW(worker.pageWindow, morvaneMsgFitFinished, 0, 0);
    return 0;
}
