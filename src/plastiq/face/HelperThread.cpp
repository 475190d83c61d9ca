#include "plastiq/face/HelperThread.h"

#include <utility>

QanHelperThread::QanHelperThread() : thread_([this] { run(); })
{}

QanHelperThread::~QanHelperThread()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void QanHelperThread::runBeside(const std::function<void()>& beside, const std::function<void()>& own)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        task_ = &beside;
    }
    changed_.notify_all();
    // The helper reads `beside` until it ends: the caller waits for it even when its own share
    // fails, before the task leaves scope.
    try {
        own();
    } catch (...) {
        waitForTask();
        throw;
    }
    if (const std::exception_ptr failure = waitForTask())
        std::rethrow_exception(failure);
}

std::exception_ptr QanHelperThread::waitForTask()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return task_ == nullptr; });
    return std::exchange(failure_, nullptr);
}

void QanHelperThread::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ != nullptr || stopping_; });
        if (task_ == nullptr)
            return;
        const std::function<void()>& task = *task_;
        lock.unlock();
        // Nothing may leave the thread: a failure travels to the waiting caller instead.
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        task_ = nullptr;
        changed_.notify_all();
    }
}
