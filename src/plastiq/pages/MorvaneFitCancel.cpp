/*
 * Holds the process-wide cancel flag and the registered progress sink, and turns the fitter's
 * return codes into messages. The callback reads both atomics on whichever thread the fitter calls
 * it from; the user-interface thread clears the flag, sets it and registers sinks. The sink is
 * loaded once per call, so one call never uses two different sinks.
 */
#include "plastiq/pages/MorvaneFitCancel.h"

#include <atomic>

namespace {

std::atomic<bool> cancelRequested{false};
std::atomic<const MorvaneFitProgressSink*> registeredProgress{nullptr};

} // namespace

int32_t morvaneFitCancelCallback(int32_t step)
{
    // A step of 0 or below only polls for cancellation.
    if (step > 0)
        if (const MorvaneFitProgressSink* sink = registeredProgress.load())
            sink->advance(sink->target);
    return cancelRequested.load() ? 1 : 0;
}

void morvaneRequestFitCancel(void*)
{
    cancelRequested.store(true);
}

void morvaneClearFitCancel()
{
    cancelRequested.store(false);
}

bool morvaneFitCancelRequested()
{
    return cancelRequested.load();
}

void morvaneRegisterFitProgress(const MorvaneFitProgressSink* sink)
{
    registeredProgress.store(sink);
}

std::string morvaneFitFailureText(int code)
{
    switch (code) {
    // 0 and -7 give no message, so nothing is shown.
    case 0:
    case -7:
        return {};
    case -4:
        return "Incorrect placement of markers";
    case -8:
        return "Not enough memory. Try either:\n* Using a smaller image.\n* Increasing the RAM in your computer.";
    default:
        return "Likento Calculation Failed";
    }
}
