#include "ravelfit/core/graph/MvCalculationCompleteState.h"

#include "ravelfit/core/diagnostics/AssertIds.h"

void MvCalculationCompleteState::setException(const MvException& e, const std::string& label)
{
    MvRecursiveLock lock(errorMutex_);
    if (failed_.load(std::memory_order_relaxed))
        return;
    assignError(e);
    error_.addMessage("A computation within an MvDepGraph has generated an exception updating node", label);
    failed_.store(true, std::memory_order_release);
    setComplete();
}

void MvCalculationCompleteState::assignError(const MvException& e)
{
    MvRecursiveLock lock(errorMutex_);
    error_ = e;
}

void MvCalculationCompleteState::setCancelled()
{
    MvRecursiveLock lock(errorMutex_);
    if (cancelled_.load(std::memory_order_relaxed))
        return;
    cancelled_.store(true, std::memory_order_release);
    setComplete();
}

void MvCalculationCompleteState::setComplete()
{
    // The flag is set before the signal's mutex is taken and read under it by the waiter,
    // which holds that mutex from its test until it sleeps: no wake-up is lost.
    complete_.store(true, std::memory_order_release);
    boost::lock_guard<boost::mutex> lock(signalMutex_);
    signal_.notify_all();
}

void MvCalculationCompleteState::waitForCompletion()
{
    // Claimed in one step, so that of two threads arriving together one gets the error.
    mvCheckInternal(waiters_.exchange(1, std::memory_order_relaxed) == 0, mvid::depGraphSecondWaiter);
    {
        boost::unique_lock<boost::mutex> lock(signalMutex_);
        while (!isComplete())
            signal_.wait(lock);
    }
    waiters_.store(0, std::memory_order_relaxed);
}

MvException MvCalculationCompleteState::error() const
{
    MvRecursiveLock lock(errorMutex_);
    return error_;
}
