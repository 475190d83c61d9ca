// Scratch objects a thread keeps from one call to the next: buffers whose first touch under Wine
// costs about as much as the work that fills them.
//
// Never thread_local objects with destructors: with mingw-w64's emulated TLS a thread's
// thread_local storage is freed before the destructors of its thread_local objects run, so those
// destructors free through freed memory and corrupt the heap at every thread exit. Here the only
// thread_local is a plain pointer, and the scratch is destroyed by an explicit release while the
// thread still runs: the task pool's workers release as the last step of their run, any other
// thread through an MvThreadScratchScope about the call that uses scratch.
#pragma once

#include <cstddef>
#include <memory>

namespace mvscratch::detail {
// Not part of the API.
struct Holder {
    virtual ~Holder() = default;
};
template <class T>
struct TypedHolder : Holder {
    T value{};
};
// A process-wide index for one scratch type.
std::size_t newSlot();
// The calling thread's holder at that index; empty until made.
std::unique_ptr<Holder>& slot(std::size_t index);
} // namespace mvscratch::detail

// The calling thread's T, value-initialised at its first use since the thread's last release.
// The reference stays valid until the thread releases its scratch; no other thread sees the object.
template <class T>
T& mvThreadScratch()
{
    using mvscratch::detail::TypedHolder;
    static const std::size_t index = mvscratch::detail::newSlot();
    mvscratch::detail::Holder* held = mvscratch::detail::slot(index).get();
    if (held == nullptr) {
        // Made before the slot is looked up again: T's constructor may take scratch of its own,
        // which can move the slots.
        auto made = std::make_unique<TypedHolder<T>>();
        held = made.get();
        mvscratch::detail::slot(index) = std::move(made);
    }
    return static_cast<TypedHolder<T>*>(held)->value;
}

// Destroys every scratch object of the calling thread. A destructor that uses scratch again
// makes it anew, and that is destroyed too.
void mvReleaseThreadScratch() noexcept;

// Releases the calling thread's scratch when the outermost scope of the thread ends, so a call
// nested in another keeps the scratch that the outer call may still hold.
class MvThreadScratchScope {
public:
    MvThreadScratchScope();
    ~MvThreadScratchScope();
    MvThreadScratchScope(const MvThreadScratchScope&) = delete;
    MvThreadScratchScope& operator=(const MvThreadScratchScope&) = delete;
};
