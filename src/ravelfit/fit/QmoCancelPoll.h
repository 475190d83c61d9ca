#pragma once

#include <cstdint>

// The caller's progress-and-cancel function: step is 1 when one unit of fit progress has
// finished and 0 for a bare poll; a non-zero result asks the library to stop.
extern "C" typedef std::int32_t (*MvppCancelCallback)(std::int32_t step);

// The stored callback: what the caller set last (null at load); kept across deallocation.
void qmoSetStoredCancelCallback(MvppCancelCallback callback);
MvppCancelCallback qmoStoredCancelCallback();

// Makes the stored callback the active one for the fit that starts now; both polls read only
// the active one, so a callback stored during a fit takes effect with the next fit.
void qmoActivateCancelCallback();

// One unit of progress: the active callback with 1, or 0 without a call when there is none.
// Called on the thread of the fit.
std::int32_t qmoPollCancelStep();
// A bare poll: the active callback with 0, or 0 without a call. Called from graph pool threads.
std::int32_t qmoPollCancel();
