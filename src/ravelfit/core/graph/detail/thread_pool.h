// The task pool's handle, which MvThreadPool owns: the library posts and waits through MvThreadPool.
#pragma once

#include "ravelfit/core/graph/detail/lifo_scheduler.h"
#include "ravelfit/core/graph/detail/resize_controller.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace mvpool {

class pool_core;

// Copies share one core. When the last copy goes, its shutdown guard runs every queued
// task, then stops and joins the workers.
class thread_pool {
public:
    explicit thread_pool(std::uint32_t workerCount);

    std::uint32_t size() const;
    bool schedule(const task_type& task);
    bool scheduleFollowUp(const task_type& task);
    // Rethrows the first exception a task has thrown since the last wait.
    void wait() const;
    resize_controller sizeController() const;

private:
    // Declared before the guard, so it is released after it: the core stays alive
    // while the guard shuts it down.
    boost::shared_ptr<pool_core> core_;
    boost::shared_ptr<void> shutdownGuard_;
};

} // namespace mvpool
