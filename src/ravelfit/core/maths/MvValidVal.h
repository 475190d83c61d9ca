#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"

#include <cfloat>
#include <cstdint>

// A value that may be unset; reading it while unset is an internal error. Doubles and 32-bit
// unsigned values mark "unset" by their largest value (storing it unsets them again); every
// other type carries a flag.
template <class T>
class MvValidVal {
public:
    MvValidVal() = default;
    MvValidVal(const T& value) : valid_(true), value_(value) {}
    MvValidVal& operator=(const T& value)
    {
        valid_ = true;
        value_ = value;
        return *this;
    }

    bool valid() const { return valid_; }
    const T& val() const
    {
        mvCheckInternal(valid_, mvid::validValFlaggedUnset);
        return value_;
    }

private:
    bool valid_ = false;
    T value_{};
};

// The unset marks of the sentinel form.
template <class T>
struct MvUnsetMark;
template <>
struct MvUnsetMark<double> {
    static constexpr double value = DBL_MAX;
};
template <>
struct MvUnsetMark<std::uint32_t> {
    static constexpr std::uint32_t value = 0xFFFFFFFFu;
};

template <class T>
class MvSentinelValidVal {
public:
    MvSentinelValidVal() = default;
    MvSentinelValidVal(T value) : value_(value) {}
    MvSentinelValidVal& operator=(T value)
    {
        value_ = value;
        return *this;
    }

    // A NaN double compares unequal to the mark and so counts as set.
    bool valid() const { return value_ != MvUnsetMark<T>::value; }
    const T& val() const
    {
        mvCheckInternal(valid(), mvid::validValSentinelUnset);
        return value_;
    }

private:
    T value_ = MvUnsetMark<T>::value;
};

template <>
class MvValidVal<double> : public MvSentinelValidVal<double> {
public:
    using MvSentinelValidVal::MvSentinelValidVal;
    using MvSentinelValidVal::operator=;
};

template <>
class MvValidVal<std::uint32_t> : public MvSentinelValidVal<std::uint32_t> {
public:
    using MvSentinelValidVal::MvSentinelValidVal;
    using MvSentinelValidVal::operator=;
};

// Two unset doubles, the usual start of a pair of running values.
struct MvValidPair {
    MvValidVal<double> first;
    MvValidVal<double> second;
};
