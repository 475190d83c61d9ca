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
    explicit MvThreadPool(std::uint32_t workerCount);
    // A new, independent pool with as many workers as the source has now; no tasks.
    MvThreadPool(const MvThreadPool& other);
    // Resizes this pool to the source's worker count; its queue and workers stay.
    MvThreadPool& operator=(const MvThreadPool& other);
    ~MvThreadPool();

    // Copies the task into the queue. Callable from any thread, tasks of this pool included.
    void schedule(const MvTask& task);
    // Blocks until no task is queued or running, then rethrows the first exception that a
    // task has thrown since the last wait.
    void wait();
    std::uint32_t size() const;
    // Grows at once, or lets surplus workers leave after their current task (they are
    // joined when the pool is destroyed). False when a thread cannot be created.
    bool resize(std::uint32_t workerCount);

    std::unique_ptr<mvpool::thread_pool> handle;
};

// The number of processors the system reports.
std::uint32_t mvProcessorCount();
