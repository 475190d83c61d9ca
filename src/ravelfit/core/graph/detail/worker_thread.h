// One thread of the task pool. Not part of the API: use MvThreadPool.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

namespace mvpool {

class pool_core;

// Held by the function its thread runs and, once it has left, by the core until joined.
class worker_thread : public boost::enable_shared_from_this<worker_thread> {
public:
    // Starts a new worker on the pool. Throws boost::thread_resource_error when the
    // system cannot create the thread. Called under the pool's monitor.
    static void createAndAttach(const boost::shared_ptr<pool_core>& pool);

    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

    void join();

    // Under the pool's monitor, which the wait releases: returns once markWoken has been
    // called (a spurious wake-up of the signal goes back to sleep).
    void waitUntilWoken(boost::unique_lock<boost::recursive_mutex>& monitor);
    // Under the pool's monitor: this sleeping worker is to look for work again.
    void markWoken();
    // After markWoken, with or without the monitor. The worker may be awake already: a
    // notification it no longer needs only sends its next sleep round once more.
    void notifyWoken();

private:
    explicit worker_thread(const boost::shared_ptr<pool_core>& pool);
    void run();
    // Reports to the pool that this worker's loop was left by an exception.
    void diedUnexpectedly();

    boost::shared_ptr<pool_core> pool_;
    boost::shared_ptr<boost::thread> thread_;
    // Guarded by the pool's monitor.
    bool woken_ = false;
    boost::condition_variable_any wakeSignal_;
};

} // namespace mvpool
