// How one update of the dependency graph ends: shared by the updating thread and its tasks.
#pragma once

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvRecursiveMutex.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <string>

// Complete at the first of: the target computed, the first failure, a cancel. Tasks read
// the flags without a lock between links; they are atomic so such reads are merely early
// or late, never torn, and a late one only lets a task run a link no longer needed.
class MvCalculationCompleteState {
public:
    MvCalculationCompleteState() = default;
    MvCalculationCompleteState(const MvCalculationCompleteState&) = delete;
    MvCalculationCompleteState& operator=(const MvCalculationCompleteState&) = delete;

    // Keeps only the first failure, with the context and the label of the failed link's
    // first sink in front of its messages, and completes.
    void setException(const MvException& e, const std::string& label);
    // Takes both texts of e as the error, leaving the flags as they are.
    void assignError(const MvException& e);
    void setCancelled();
    void setComplete();
    // Blocks one waiting thread until complete; a second waiter at once is an internal
    // error. The graph update waits for its pool instead, which also covers completion.
    void waitForCompletion();

    bool isComplete() const { return complete_.load(std::memory_order_acquire); }
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    MvException error() const;

private:
    std::atomic<std::uint32_t> waiters_{0};
    boost::mutex signalMutex_;
    boost::condition_variable signal_;
    std::atomic<bool> complete_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> cancelled_{false};
    MvException error_{"No error"};
    // Guards error_ and the first setting of failed_ and cancelled_.
    mutable MvRecursiveMutex errorMutex_;
};
