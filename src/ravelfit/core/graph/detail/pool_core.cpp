#include "ravelfit/core/graph/detail/pool_core.h"

#include "ravelfit/core/graph/detail/worker_thread.h"

#include <boost/thread/exceptions.hpp>

namespace mvpool {

bool pool_core::schedule(const task_type& task)
{
    lock_type lock(monitor_);
    taskQueue_.push(task);
    workSignal_.notify_one();
    return true;
}

void pool_core::wait()
{
    lock_type lock(monitor_);
    waitUntilIdle(lock);
    if (firstTaskError_) {
        std::exception_ptr error = firstTaskError_;
        firstTaskError_ = nullptr;
        std::rethrow_exception(error);
    }
}

void pool_core::waitUntilIdle(lock_type& lock)
{
    while (activeCount_ != 0 || !taskQueue_.empty())
        idleSignal_.wait(lock);
}

bool pool_core::resize(std::uint32_t n)
{
    lock_type lock(monitor_);
    if (stopping_)
        return false;
    targetCount_ = n;
    if (workerCount_ > targetCount_) {
        // Surplus workers leave at their next look for work.
        workSignal_.notify_all();
        return true;
    }
    while (workerCount_ < targetCount_) {
        try {
            worker_thread::createAndAttach(shared_from_this());
        } catch (const boost::thread_resource_error&) {
            return false;
        }
        ++workerCount_;
        ++activeCount_;
    }
    return true;
}

std::uint32_t pool_core::size() const
{
    lock_type lock(monitor_);
    return workerCount_;
}

bool pool_core::executeTask(const boost::shared_ptr<worker_thread>& worker)
{
    task_type task;
    {
        lock_type lock(monitor_);
        // The decision to leave and the lowered count are one step under the monitor, so
        // two surplus workers can never both leave for the same missing slot.
        if (workerCount_ > targetCount_) {
            leave(worker);
            return false;
        }
        while (taskQueue_.empty()) {
            if (workerCount_ > targetCount_) {
                leave(worker);
                return false;
            }
            --activeCount_;
            idleSignal_.notify_all();
            workSignal_.wait(lock);
            ++activeCount_;
        }
        task = taskQueue_.top();
        taskQueue_.pop();
    }
    // Outside the monitor, so tasks run in parallel and may schedule more tasks. An
    // exception must not end the worker's thread (that would end the process): the
    // first one waits for whoever calls wait().
    if (task) {
        try {
            task();
        } catch (...) {
            keepTaskError(std::current_exception());
        }
    }
    return true;
}

void pool_core::keepTaskError(std::exception_ptr error)
{
    lock_type lock(monitor_);
    if (!firstTaskError_)
        firstTaskError_ = error;
}

// Called under the monitor by a worker that is active. After this the worker's thread
// must not take the monitor again: the stopping thread joins it while holding the monitor.
void pool_core::leave(const boost::shared_ptr<worker_thread>& worker)
{
    // Listed first: if the list cannot grow, nothing has changed and the failure takes
    // the died-unexpectedly path, which leaves through here again.
    leftWorkers_.push_back(worker);
    --workerCount_;
    --activeCount_;
    idleSignal_.notify_all();
}

void pool_core::workerDiedUnexpectedly(const boost::shared_ptr<worker_thread>& worker)
{
    lock_type lock(monitor_);
    leave(worker);
    // A replacement keeps the pool at its target size; resize locks the monitor a second
    // time on this thread, which the recursive mutex allows.
    if (!stopping_)
        resize(targetCount_);
}

void pool_core::shutdown()
{
    {
        lock_type lock(monitor_);
        waitUntilIdle(lock);
        firstTaskError_ = nullptr;
    }
    terminateAllWorkers();
}

void pool_core::terminateAllWorkers()
{
    lock_type lock(monitor_);
    stopping_ = true;
    targetCount_ = 0;
    workSignal_.notify_all();
    // Wait for every worker to have left, not merely for none to be active: idle workers
    // are not active yet have still to wake, leave and be listed for joining.
    while (workerCount_ != 0)
        idleSignal_.wait(lock);
    for (const boost::shared_ptr<worker_thread>& worker : leftWorkers_)
        worker->join();
    // The list held the workers, and they the core: clearing it breaks that cycle.
    leftWorkers_.clear();
}

} // namespace mvpool
