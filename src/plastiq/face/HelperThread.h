#pragma once
// One thread kept beside the user-interface thread for the share of a change's work that can run
// at the same time as the rest. It lives as long as its owner: starting a thread per change would
// cost more under Wine than the work it takes over.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class QanHelperThread {
public:
    QanHelperThread();
    ~QanHelperThread();
    QanHelperThread(const QanHelperThread&) = delete;
    QanHelperThread& operator=(const QanHelperThread&) = delete;

    // Runs `beside` on the helper thread while the caller runs `own`, and returns once both have
    // ended; a failure of either is rethrown on the caller's thread (the caller's own first).
    void runBeside(const std::function<void()>& beside, const std::function<void()>& own);

private:
    void run();
    // Blocks until the helper has no task; returns what the last task threw.
    std::exception_ptr waitForTask();

    std::mutex mutex_;
    std::condition_variable changed_;
    // The task of a runBeside still running, which holds it.
    const std::function<void()>* task_ = nullptr;
    bool stopping_ = false;
    std::exception_ptr failure_;
    // Started last, once the members it reads exist.
    std::thread thread_;
};
