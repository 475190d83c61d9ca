// The library's task pool: worker threads that run posted tasks, newest first.
#pragma once

#include "ravelfit/core/graph/detail/lifo_scheduler.h"

#include <cstdint>
#include <memory>

namespace mvpool {
class thread_pool;
}

using MvTask = mvpool::task_type;

// Destroying the pool runs every queued task, then stops and joins its workers: never
// destroy it, nor wait on it, from one of its own tasks.
struct MvThreadPool {
    // One worker per processor.
    MvThreadPool();
    // workerCount workers; 0 means one per processor, here and nowhere else.
    explicit MvThreadPool(std::uint32_t workerCount);
    // A new, independent pool with as many workers as the source has now; no tasks.
    MvThreadPool(const MvThreadPool& other);
    // Resizes this pool to the source's worker count; its queue and workers stay.
    MvThreadPool& operator=(const MvThreadPool& other);
    ~MvThreadPool();

    // Copies the task into the queue. Callable from any thread, tasks of this pool included.
    void schedule(const MvTask& task);
    // For a task of this pool that posts its successor as its very last step: no idle worker
    // is woken while a worker is active, since the posting worker takes the task next.
    void scheduleFollowUp(const MvTask& task);
    // Blocks until no task is queued or running, then rethrows the first exception that a
    // task has thrown since the last wait.
    void wait();
    std::uint32_t size() const;

    std::unique_ptr<mvpool::thread_pool> handle;
};

// The number of processors the system reports.
std::uint32_t mvProcessorCount();
