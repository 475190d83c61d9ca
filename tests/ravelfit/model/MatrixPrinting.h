#pragma once
// Equality and printing of fixed-size matrices in test expectations: elements compared
// exactly, printed in storage order.

#include "ravelfit/core/maths/MvMatrixC.h"

#include <ostream>

template <class T, unsigned R, unsigned C>
bool operator==(const MvMatrixC<T, R, C>& a, const MvMatrixC<T, R, C>& b)
{
    for (unsigned i = 0; i < MvMatrixC<T, R, C>::count; ++i)
        if (!(a.m[i] == b.m[i]))
            return false;
    return true;
}

template <class T, unsigned R, unsigned C>
std::ostream& operator<<(std::ostream& os, const MvMatrixC<T, R, C>& a)
{
    os << '(';
    for (unsigned i = 0; i < MvMatrixC<T, R, C>::count; ++i)
        os << (i ? ", " : "") << a.m[i];
    return os << ')';
}
