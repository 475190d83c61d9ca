// The reference-counted holder inside every variant.
#pragma once

#include <cstdint>
#include <utility>

// Shares one payload among copies of the holder and lets it go with the last of them.
// The count is a plain integer: a holder must never be copied, assigned or destroyed on
// two threads at once (the graph update never copies values, so it never does).
template <class P>
class MvCountedPtr {
public:
    using Release = void (*)(P*);

    MvCountedPtr() = default;
    // Takes ownership of a new payload (null is ignored when released). When the count
    // cannot be allocated the payload is deleted, since no holder will ever let it go.
    explicit MvCountedPtr(P* payload) : object_(payload), release_(&deletePayload)
    {
        try {
            count_ = new std::uint32_t(1);
        } catch (...) {
            deletePayload(payload);
            throw;
        }
    }
    MvCountedPtr(const MvCountedPtr& other) : object_(other.object_), count_(other.count_), release_(other.release_)
    {
        if (count_)
            ++*count_;
    }
    MvCountedPtr(MvCountedPtr&& other) noexcept { swap(other); }
    MvCountedPtr& operator=(const MvCountedPtr& other)
    {
        MvCountedPtr(other).swap(*this);
        return *this;
    }
    ~MvCountedPtr() { letGo(); }

    void swap(MvCountedPtr& other) noexcept
    {
        std::swap(object_, other.object_);
        std::swap(count_, other.count_);
        std::swap(release_, other.release_);
    }

    P* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    static void deletePayload(P* payload) { delete payload; }
    static void keepPayload(P*) {}

    // The count goes first, then the payload, so a payload's destructor never sees a
    // holder that still counts it. GCC cannot see that holders sharing a count never
    // outlive its deletion and warns of a use after free when several are inlined together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void letGo()
    {
        if (count_ && --*count_ == 0) {
            delete count_;
            release_(object_);
        }
        object_ = nullptr;
        count_ = nullptr;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    P* object_ = nullptr;
    std::uint32_t* count_ = nullptr;
    Release release_ = &keepPayload;
};
