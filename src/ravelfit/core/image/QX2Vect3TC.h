#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

// A three-component vector (x, y, z) of the image layer: the library's 3 x 1 matrix with the
// few in-place and cross-product operations the image code's callers expect. Difference,
// product and quotient by a scalar come from the matrix and convert back.
template <class T>
struct QX2Vect3TC : MvMatrixC<T, 3, 1> {
    using Base = MvMatrixC<T, 3, 1>;

    QX2Vect3TC() = default;
    QX2Vect3TC(T x, T y, T z) : Base(x, y, z) {}
    QX2Vect3TC(const Base& v) : Base(v) {}

    T x() const { return this->m[0]; }
    T y() const { return this->m[1]; }
    T z() const { return this->m[2]; }

    void add(T dx, T dy, T dz)
    {
        this->m[0] += dx;
        this->m[1] += dy;
        this->m[2] += dz;
    }

    QX2Vect3TC& operator/=(T s)
    {
        for (T& e : this->m)
            e /= s;
        return *this;
    }

    // this x other.
    QX2Vect3TC cross(const QX2Vect3TC& other) const
    {
        return {y() * other.z() - z() * other.y(), z() * other.x() - x() * other.z(),
                x() * other.y() - y() * other.x()};
    }
};
