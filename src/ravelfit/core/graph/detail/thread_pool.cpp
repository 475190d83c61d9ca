#include "ravelfit/core/graph/detail/thread_pool.h"

#include "ravelfit/core/graph/detail/pool_core.h"

namespace mvpool {

namespace {

// The release action of the shutdown guard; it holds its own reference to the core.
class shutdown_on_release {
public:
    explicit shutdown_on_release(const boost::shared_ptr<pool_core>& core) : core_(core) {}
    void operator()(void*) const { core_->shutdown(); }

private:
    boost::shared_ptr<pool_core> core_;
};

} // namespace

thread_pool::thread_pool(std::uint32_t workerCount)
    : core_(new pool_core), shutdownGuard_(static_cast<void*>(nullptr), shutdown_on_release(core_))
{
    // A thread that cannot be created leaves a smaller pool; the pool works with what it has.
    core_->resize(workerCount);
}

std::uint32_t thread_pool::size() const
{
    return core_->size();
}

bool thread_pool::schedule(const task_type& task)
{
    return core_->schedule(task);
}

bool thread_pool::scheduleFollowUp(const task_type& task)
{
    return core_->scheduleFollowUp(task);
}

void thread_pool::wait() const
{
    core_->wait();
}

resize_controller thread_pool::sizeController() const
{
    return core_->sizeController();
}

} // namespace mvpool
