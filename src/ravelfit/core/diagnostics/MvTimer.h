#pragma once

#include <cstdint>
#include <ctime>

// Elapsed time from the C runtime's clock (milliseconds since the process started on Windows).
class MvTimer {
public:
    void start()
    {
        start_ = last_ = reading();
        elapsed_ = 0;
    }
    void stop()
    {
        last_ = reading();
        elapsed_ += last_ - start_;
    }
    float seconds() const { return static_cast<float>(elapsed_) * 0.001f; }

private:
    static std::int32_t reading() { return static_cast<std::int32_t>(std::clock()); }

    std::int32_t start_ = 0;
    std::int32_t last_ = 0;
    std::int32_t elapsed_ = 0;
};
