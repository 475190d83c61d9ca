#pragma once
// What the fitter's progress-and-cancel callback shares with the user-interface thread: the
// cancel flag and the progress display of the run being shown. Both are atomics, since the
// callback runs on the worker and, for bare polls, on the fitter's pool threads.

#include <cstdint>
#include <string>

// Where the callback reports a step of progress; `advance` must only post to its target window.
struct MorvaneFitProgressSink {
    void (*advance)(void* target);
    void* target;
};

// The fitter's callback: advances the registered sink when step is above 0; 1 asks the fit to stop.
int32_t morvaneFitCancelCallback(int32_t step);
// The Cancel button of the progress window; the user data is not needed.
void morvaneRequestFitCancel(void* userData);
void morvaneClearFitCancel();
// Whether Cancel was pressed since the flag was last cleared.
bool morvaneFitCancelRequested();
// The sink of the run now shown, or null; it must outlive its registration.
void morvaneRegisterFitProgress(const MorvaneFitProgressSink* sink);

// The message a failed fit shows, by the fitter's return code; empty for a cancelled fit.
std::string morvaneFitFailureText(int code);
