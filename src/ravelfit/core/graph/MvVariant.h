// The library's type-erased value: the content of every dependency-graph node.
#pragma once

#include "ravelfit/core/graph/MvCountedPtr.h"

#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>

// Writes a held value for diagnostics. Only numbers have a text; every other type says so.
template <class T>
void mvPrint(std::ostream& out, const T&)
{
    out << " mvPrint() not defined.";
}
inline void mvPrint(std::ostream& out, double value)
{
    out << value;
}

[[noreturn]] void mvThrowVariantEmpty(const std::type_info& wanted);
[[noreturn]] void mvThrowVariantIncompatible(const std::string& heldName, const std::type_info& wanted);

// Holds one value of any copyable type and copies it deeply: two variants never share a
// payload. Typed access is checked and throws MvException on an empty variant or a wrong type.
class MvVariant {
public:
    class PolyBase {
    public:
        virtual ~PolyBase() = default;
        // A new holder owning a copy of this payload.
        virtual MvCountedPtr<PolyBase> clone() const = 0;
        // The platform's run-time name of the held type.
        virtual std::string typeName() const = 0;
        virtual void print(std::ostream& out) const = 0;
    };

    template <class T>
    class Poly : public PolyBase {
    public:
        explicit Poly(const T& value) : value_(value) {}
        MvCountedPtr<PolyBase> clone() const override { return MvCountedPtr<PolyBase>(new Poly(value_)); }
        std::string typeName() const override { return typeid(T).name(); }
        void print(std::ostream& out) const override { mvPrint(out, value_); }
        T& value() { return value_; }

    private:
        T value_;
    };

    MvVariant() = default;
    // Not a converting constructor for variants themselves: those copy through the
    // copy constructor, deeply.
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, MvVariant>>>
    explicit MvVariant(const T& value) : holder_(new Poly<T>(value))
    {}
    MvVariant(const MvVariant& other)
    {
        if (other.holder_)
            holder_ = other.holder_.get()->clone();
    }
    // Moving hands the payload over, so growing a list of nodes copies no value.
    MvVariant(MvVariant&& other) noexcept { holder_.swap(other.holder_); }
    MvVariant& operator=(const MvVariant&) = delete;

    bool empty() const { return !holder_; }

    // The held value as a T. Throws "Variant NULL dereferenced as" (data: T's name) when
    // empty, "Variant incompatible type dereference from/to" (data: "held / T") when the
    // variant holds another type. The reference lives as long as the payload.
    template <class T>
    T& ref()
    {
        return payloadAs<T>().value();
    }
    template <class T>
    const T& ref() const
    {
        return payloadAs<T>().value();
    }

    // Writes the held value (nothing for an empty variant).
    void print(std::ostream& out) const
    {
        if (holder_)
            holder_.get()->print(out);
    }

private:
    // The holder shares its payload like a pointer, so a const variant still finds it;
    // the const form of ref() gives only read access.
    template <class T>
    Poly<T>& payloadAs() const
    {
        if (!holder_)
            mvThrowVariantEmpty(typeid(T));
        Poly<T>* payload = dynamic_cast<Poly<T>*>(holder_.get());
        if (!payload)
            mvThrowVariantIncompatible(holder_.get()->typeName(), typeid(T));
        return *payload;
    }

    MvCountedPtr<PolyBase> holder_;
};

// The typed access that graph operations use on their lists of value pointers.
template <class T>
T& mvRef(MvVariant* value)
{
    return value->ref<T>();
}
template <class T>
const T& mvRef(const MvVariant* value)
{
    return value->ref<T>();
}
template <class T>
T mvVal(const MvVariant* value)
{
    return value->ref<T>();
}
