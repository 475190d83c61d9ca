#include "ravelfit/core/graph/MvCancelCheck.h"

bool MvCancelCheck::check()
{
    if (!func_.valid())
        return false;
    // Claiming the flag in one step is what serialises the calls: a test followed by a
    // separate set would let two workers call the callback at once.
    if (busy_.exchange(true, std::memory_order_acquire))
        return false;
    if (func_.val()() != 0)
        return true; // busy stays set: this update polls no more
    busy_.store(false, std::memory_order_release);
    return false;
}
