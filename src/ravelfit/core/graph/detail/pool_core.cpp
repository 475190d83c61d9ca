#include "ravelfit/core/graph/detail/pool_core.h"

#include "ravelfit/core/graph/detail/worker_thread.h"

#include <boost/thread/exceptions.hpp>

#include <algorithm>

namespace mvpool {

bool pool_core::schedule(const task_type& task)
{
    boost::shared_ptr<worker_thread> sleeper;
    {
        lock_type lock(monitor_);
        taskQueue_.push(task);
        sleeper = takeSleeper();
    }
    // Woken after the monitor is free, the worker does not run into it at once and sleep
    // again. With no worker asleep, every worker is busy and takes the task when it looks
    // for work next.
    if (sleeper)
        sleeper->notifyWoken();
    return true;
}

bool pool_core::scheduleFollowUp(const task_type& task)
{
    boost::shared_ptr<worker_thread> sleeper;
    {
        lock_type lock(monitor_);
        taskQueue_.push(task);
        // An active worker looks at the queue before it sleeps, so the task cannot be left
        // behind; only with none active must a sleeper come.
        if (activeCount_ == 0)
            sleeper = takeSleeper();
    }
    if (sleeper)
        sleeper->notifyWoken();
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
        wakeAllSleepers();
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

resize_controller pool_core::sizeController()
{
    return resize_controller(shared_from_this());
}

resize_controller::resize_controller(const boost::shared_ptr<pool_core>& core) : core_(core)
{}

bool resize_controller::resize(std::uint32_t workerCount)
{
    return core_->resize(workerCount);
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
            sleep(worker, lock);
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

// Each idle worker sleeps on a signal of its own. Boost's Win32 condition variable releases
// one waiter of every waiting generation on notify_one, so one signal shared by all idle
// workers woke each of them for every task posted, and all but one went back to sleep.
void pool_core::sleep(const boost::shared_ptr<worker_thread>& worker, lock_type& lock)
{
    // Listed first: if the list cannot grow, nothing has changed.
    sleepers_.push_back(worker);
    // Waiters want a pool with no active worker: waking them for any other idle worker
    // would only send them back to sleep, at the price of a system call.
    if (--activeCount_ == 0)
        idleSignal_.notify_all();
    try {
        worker->waitUntilWoken(lock);
    } catch (...) {
        // The worker dies unexpectedly: it must be counted active and not listed asleep.
        sleepers_.erase(std::remove(sleepers_.begin(), sleepers_.end(), worker), sleepers_.end());
        ++activeCount_;
        throw;
    }
    ++activeCount_;
}

// Under the monitor: the worker that went to sleep last (its cache is the warmest), marked
// woken and no longer listed; null when every worker is busy.
boost::shared_ptr<worker_thread> pool_core::takeSleeper()
{
    if (sleepers_.empty())
        return boost::shared_ptr<worker_thread>();
    boost::shared_ptr<worker_thread> sleeper = sleepers_.back();
    sleepers_.pop_back();
    sleeper->markWoken();
    return sleeper;
}

// Under the monitor: every sleeper looks again whether it must leave the pool.
void pool_core::wakeAllSleepers()
{
    while (boost::shared_ptr<worker_thread> sleeper = takeSleeper())
        sleeper->notifyWoken();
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
    wakeAllSleepers();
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
