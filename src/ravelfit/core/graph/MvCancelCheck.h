// The cancel poll that the tasks of one graph update make after each link.
#pragma once

#include "ravelfit/core/maths/MvValidVal.h"

#include <atomic>
#include <cstdint>

// Non-zero asks the running update to stop.
using MvCancelFunc = std::int32_t (*)();

class MvCancelCheck {
public:
    explicit MvCancelCheck(const MvValidVal<MvCancelFunc>& func) : func_(func) {}
    MvCancelCheck(const MvCancelCheck&) = delete;
    MvCancelCheck& operator=(const MvCancelCheck&) = delete;

    // True when the callback asks to stop. The callback runs one call at a time: a check
    // that finds another one running skips its call, and after a stop request none is made.
    bool check();

private:
    MvValidVal<MvCancelFunc> func_;
    std::atomic<bool> busy_{false};
};
