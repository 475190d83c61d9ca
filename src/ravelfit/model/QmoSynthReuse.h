#pragma once
// Results of the last syntheses of one thread, kept under the bits of their inputs. The image
// fit evaluates the model at the state and at two points along every parameter axis; an axis
// that moves the camera leaves the texture as it was, one that moves a texture coefficient the
// geometry and its projection. A result is reused only when every input bit is equal, so it is
// exactly what the synthesis would compute again, whatever thread evaluated it first.

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class QmoInputKey {
public:
    void clear() { bits_.clear(); }
    void add(std::uint64_t value)
    {
        bits_.push_back(std::uint32_t(value));
        bits_.push_back(std::uint32_t(value >> 32));
    }
    // The row count first, so that two columns of other sizes never read alike.
    void add(const MvMatrixV<float>& column)
    {
        add(std::uint64_t(column.numElems()));
        addFloats(column.data(), column.numElems());
    }
    template <unsigned R, unsigned C>
    void add(const MvMatrixC<float, R, C>& matrix)
    {
        addFloats(matrix.m, R * C);
    }
    void add(const float* values, std::size_t count) { addFloats(values, count); }
    // Another key's bits after these.
    void add(const QmoInputKey& other) { bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end()); }
    bool operator==(const QmoInputKey& other) const { return bits_ == other.bits_; }

private:
    void addFloats(const float* values, std::size_t count)
    {
        const std::size_t at = bits_.size();
        bits_.resize(at + count);
        std::memcpy(bits_.data() + at, values, count * sizeof(float));
    }

    std::vector<std::uint32_t> bits_;
};

// Two results by key. The one found again last stays; the other slot takes every new key. Most
// axes of a fit ask for the state's result, between the few that change it and ask once each.
template <class Value>
class QmoRecentPair {
public:
    // The value kept under key, or null.
    Value* find(const QmoInputKey& key)
    {
        if (slots_[0].valid && slots_[0].key == key)
            return &slots_[0].value;
        if (slots_[1].valid && slots_[1].key == key) {
            std::swap(slots_[0], slots_[1]);
            return &slots_[0].value;
        }
        return nullptr;
    }
    // The slot for a new result; its old value is there to be overwritten (storage reused). It
    // holds no key until commit, so a synthesis that throws leaves nothing behind.
    Value& replace()
    {
        slots_[1].valid = false;
        return slots_[1].value;
    }
    // The value filled through replace is the result for key.
    Value& commit(const QmoInputKey& key)
    {
        slots_[1].key = key;
        slots_[1].valid = true;
        return slots_[1].value;
    }

private:
    struct Slot {
        QmoInputKey key;
        Value value;
        bool valid = false;
    };
    Slot slots_[2];
};
