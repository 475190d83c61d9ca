#pragma once
// The one move-only owner behind the scoped handles: it gives its handle back exactly once, the
// way the kind's traits say, and never gives back the kind's "no object" value.
//   struct Traits {
//       using Handle = ...;
//       static Handle none();              // what the owner holds when it owns nothing
//       static bool valid(Handle handle);  // false for every "no object" value of the kind
//       static void release(Handle handle);
//   };

#include <utility>

template <class Traits>
class ScopedHandle {
public:
    using Handle = typename Traits::Handle;

    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::none())) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.handle_, Traits::none()));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return Traits::valid(handle_); }
    void reset(Handle handle = Traits::none())
    {
        if (Traits::valid(handle_))
            Traits::release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::none();
};
