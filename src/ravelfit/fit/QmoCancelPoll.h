#pragma once

// The caller's progress-and-cancel function, MvppCancelCallback, is the type the public header
// declares, so the fit stores exactly what the export receives.
#include "ravelfit/api/Ravelfit.h"

#include <cstdint>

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
