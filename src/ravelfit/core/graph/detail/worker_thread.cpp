#include "ravelfit/core/graph/detail/worker_thread.h"

#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/core/graph/detail/pool_core.h"

#include <boost/bind/bind.hpp>

namespace mvpool {

worker_thread::worker_thread(const boost::shared_ptr<pool_core>& pool) : pool_(pool)
{}

void worker_thread::createAndAttach(const boost::shared_ptr<pool_core>& pool)
{
    boost::shared_ptr<worker_thread> worker(new worker_thread(pool));
    // The thread is stored before the caller releases the monitor, and the joining
    // thread reads it under that monitor.
    worker->thread_.reset(new boost::thread(boost::bind(&worker_thread::run, worker)));
}

void worker_thread::join()
{
    thread_->join();
}

void worker_thread::waitUntilWoken(boost::unique_lock<boost::recursive_mutex>& monitor)
{
    woken_ = false;
    while (!woken_)
        wakeSignal_.wait(monitor);
}

void worker_thread::markWoken()
{
    woken_ = true;
}

void worker_thread::notifyWoken()
{
    wakeSignal_.notify_one();
}

void worker_thread::run()
{
    const boost::shared_ptr<worker_thread> self = shared_from_this();
    // Tasks' own exceptions are caught by the core; anything else that escapes a step
    // must still not end the process from a thread entry.
    try {
        while (pool_->executeTask(self)) {
        }
    } catch (...) {
        diedUnexpectedly();
    }
    // The tasks' scratch goes while the thread still runs, never at thread exit.
    mvReleaseThreadScratch();
}

void worker_thread::diedUnexpectedly()
{
    pool_->workerDiedUnexpectedly(shared_from_this());
}

} // namespace mvpool
