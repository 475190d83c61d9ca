#include "ravelfit/fit/QmoCancelPoll.h"

#include <atomic>

namespace {

// Both holders are atomic: the active one is read by the graph's pool threads while the fit's
// thread may activate it for the next fit, and the stored one may be set from any thread.
// Acquire and release pair the activation with the polls that see it. A null active callback
// means "not valid": the poll then returns 0 without a call.
std::atomic<MvppCancelCallback> storedCallback{nullptr};
std::atomic<MvppCancelCallback> activeCallback{nullptr};

std::int32_t poll(std::int32_t step)
{
    const MvppCancelCallback callback = activeCallback.load(std::memory_order_acquire);
    return callback != nullptr ? callback(step) : 0;
}

} // namespace

void qmoSetStoredCancelCallback(MvppCancelCallback callback)
{
    storedCallback.store(callback, std::memory_order_release);
}

MvppCancelCallback qmoStoredCancelCallback()
{
    return storedCallback.load(std::memory_order_acquire);
}

void qmoActivateCancelCallback()
{
    activeCallback.store(storedCallback.load(std::memory_order_acquire), std::memory_order_release);
}

std::int32_t qmoPollCancelStep()
{
    return poll(1);
}

std::int32_t qmoPollCancel()
{
    return poll(0);
}
