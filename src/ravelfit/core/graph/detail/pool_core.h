// The task pool's shared state and scheduling rules. Not part of the API: use MvThreadPool.
#pragma once

#include "ravelfit/core/graph/detail/lifo_scheduler.h"
#include "ravelfit/core/graph/detail/resize_controller.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <cstdint>
#include <exception>
#include <vector>

namespace mvpool {

class worker_thread;

// Shared by the pool handle, its shutdown guard and every worker; it goes with the last of
// them. Every field is read and written only under monitor_.
class pool_core : public boost::enable_shared_from_this<pool_core> {
public:
    pool_core() = default;
    pool_core(const pool_core&) = delete;
    pool_core& operator=(const pool_core&) = delete;

    // Pushes the task as the newest one and wakes one idle worker. Callable from any
    // thread, tasks of this pool included. Always true.
    bool schedule(const task_type& task);
    // Pushes the task as the newest one without waking an idle worker while any worker is
    // active. For a task that posts its successor as its last step: its own worker takes
    // the newest task at once, so a worker woken for it would find nothing. Always true.
    bool scheduleFollowUp(const task_type& task);

    // Blocks until the queue is empty and no worker is active, then rethrows the first
    // exception that a task has thrown since the last wait (and forgets it). Never call it
    // from a task of this pool: the calling worker counts as active.
    void wait();

    // Grows the pool to n workers at once, or lets surplus workers leave after their
    // current task. False once the pool is stopping, or when a thread cannot be created
    // (the workers made so far stay).
    bool resize(std::uint32_t n);

    std::uint32_t size() const;
    // A controller that resizes this pool and keeps it alive.
    resize_controller sizeController();

    // Runs the queue to the end, then stops and joins every worker. Drops a pending task
    // exception: it runs from the handle's destructor, which must not throw.
    void shutdown();

    // One step of a worker's loop: take and run the newest task. False means the worker
    // has left the pool (its counts are already lowered and it is listed for joining).
    bool executeTask(const boost::shared_ptr<worker_thread>& worker);

    // Something other than a task threw inside executeTask: the worker leaves and,
    // unless the pool is stopping, one replacement is started.
    void workerDiedUnexpectedly(const boost::shared_ptr<worker_thread>& worker);

private:
    using lock_type = boost::unique_lock<boost::recursive_mutex>;

    void waitUntilIdle(lock_type& lock);
    void sleep(const boost::shared_ptr<worker_thread>& worker, lock_type& lock);
    boost::shared_ptr<worker_thread> takeSleeper();
    void wakeAllSleepers();
    void leave(const boost::shared_ptr<worker_thread>& worker);
    void terminateAllWorkers();
    void keepTaskError(std::exception_ptr error);

    std::uint32_t workerCount_ = 0;
    std::uint32_t targetCount_ = 0;
    // Workers not waiting for a task. A new worker counts as active from its creation,
    // so a wait right after construction returns only once every worker has started.
    std::uint32_t activeCount_ = 0;
    lifo_scheduler taskQueue_;
    bool stopping_ = false;
    // Idle workers waiting to be woken, the one that went to sleep last at the back.
    std::vector<boost::shared_ptr<worker_thread>> sleepers_;
    // Every worker that has left, kept until its thread is joined, so none outlives the pool.
    std::vector<boost::shared_ptr<worker_thread>> leftWorkers_;
    std::exception_ptr firstTaskError_;

    mutable boost::recursive_mutex monitor_;
    // Signalled to all when the last active worker goes idle, and whenever a worker leaves.
    boost::condition_variable_any idleSignal_;
};

} // namespace mvpool
