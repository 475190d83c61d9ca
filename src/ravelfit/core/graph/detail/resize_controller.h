// What a pool hands out to change its size (MvThreadPool::handle->sizeController()).
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace mvpool {

class pool_core;

// Holds the core, so a controller may outlive its pool: once the pool has shut down, it
// refuses every resize.
class resize_controller {
public:
    explicit resize_controller(const boost::shared_ptr<pool_core>& core);

    // Grows the pool at once, or lets surplus workers leave after their current task (they
    // are joined when the pool shuts down). False once the pool is stopping, or when a
    // thread cannot be created (the workers made so far stay).
    bool resize(std::uint32_t workerCount);

private:
    boost::shared_ptr<pool_core> core_;
};

} // namespace mvpool
