#pragma once
// The bytes still unread in a model file. Counts and sizes read from a header are checked
// against it before anything is sized from them, so a malformed file fails as corrupt instead
// of asking for gigabytes or reading past its end.

#include <cstdint>
#include <initializer_list>
#include <string>

class QanReadBudget {
public:
    // The file's size less the `consumed` bytes already read; false with last error 4 and the
    // path when its size cannot be found.
    bool start(const std::string& path, uint64_t consumed);
    // Takes the product of the factors in bytes; false with last error 1 and the path when the
    // rest of the file cannot hold them (a product that overflows cannot be held either).
    bool take(std::initializer_list<uint64_t> factors);
    uint64_t remaining() const { return remaining_; }

private:
    std::string path_;
    uint64_t remaining_ = 0;
};
