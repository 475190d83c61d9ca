#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// A rows x cols matrix sized at run time, row-major: element (r, c) is elems[r * cols + c].
// Owns its elements and copies them deeply. Column vectors are n x 1. The element count is
// computed in 64 bits so that no wrapped product sizes a matrix.
template <class T>
class MvMatrixV {
public:
    MvMatrixV() = default;
    MvMatrixV(std::uint32_t rows, std::uint32_t cols, T fill = T(0))
        : rows_(rows), cols_(cols), elems_(elementCount(rows, cols), fill)
    {}

    // An n x 1 column of 0.001 each: the fitter's starting finite-difference steps.
    static MvMatrixV stepColumn(std::uint32_t n) { return MvMatrixV(n, 1, T(0.001)); }

    std::uint32_t rows() const { return rows_; }
    std::uint32_t cols() const { return cols_; }
    std::size_t numElems() const { return elems_.size(); }

    // No range check.
    T& operator()(std::uint32_t r, std::uint32_t c) { return elems_[index(r, c)]; }
    const T& operator()(std::uint32_t r, std::uint32_t c) const { return elems_[index(r, c)]; }
    T& operator[](std::size_t i) { return elems_[i]; }
    const T& operator[](std::size_t i) const { return elems_[i]; }
    T* data() { return elems_.data(); }
    const T* data() const { return elems_.data(); }

    MvMatrixV transpose() const
    {
        MvMatrixV result(cols_, rows_);
        for (std::uint32_t i = 0; i < rows_; ++i)
            for (std::uint32_t j = 0; j < cols_; ++j)
                result(j, i) = (*this)(i, j);
        return result;
    }

    // Rows 0..n-1 of column c as an n x 1 column.
    MvMatrixV subMatrix(std::uint32_t n, std::uint32_t c) const
    {
        mvCheckInternal(std::uint64_t(c) + 1 <= cols_ && n <= rows_, mvid::matrixVColumn);
        MvMatrixV column(n, 1);
        for (std::uint32_t r = 0; r < n; ++r)
            column.elems_[r] = (*this)(r, c);
        return column;
    }

    MvMatrixV colVec(std::uint32_t c) const { return subMatrix(rows_, c); }

    void setZero()
    {
        for (T& e : elems_)
            e = T(0);
    }

    // Ones on the leading diagonal, also of a non-square matrix.
    void setIdentity()
    {
        setZero();
        for (std::uint32_t i = 0; i < rows_ && i < cols_; ++i)
            (*this)(i, i) = T(1);
    }

    // B(r, c) = v[c] A(r, c); v needs one element per column.
    MvMatrixV scaleColumns(const MvMatrixV& v) const
    {
        mvCheckInternal(v.numElems() == cols_, mvid::matrixVScaleColumns);
        MvMatrixV result(rows_, cols_);
        for (std::uint32_t r = 0; r < rows_; ++r)
            for (std::uint32_t c = 0; c < cols_; ++c)
                result(r, c) = v.elems_[c] * (*this)(r, c);
        return result;
    }

    // Sum of squares in storage order.
    double mag2() const
    {
        double sum = 0.0;
        for (const T& e : elems_)
            sum = sum + double(e) * double(e);
        return sum;
    }
    double len() const { return std::sqrt(mag2()); }

    MvMatrixV& operator*=(T s)
    {
        for (T& e : elems_)
            e *= s;
        return *this;
    }

private:
    static std::size_t elementCount(std::uint32_t rows, std::uint32_t cols)
    {
        return static_cast<std::size_t>(std::uint64_t(rows) * cols);
    }
    std::size_t index(std::uint32_t r, std::uint32_t c) const { return std::size_t(r) * cols_ + c; }

    std::uint32_t rows_ = 0;
    std::uint32_t cols_ = 0;
    std::vector<T> elems_;
};

// R(i, j) = sum over k of A(i, k) B(k, j), accumulated from 0 in order k = 0, 1, ...
template <class T>
MvMatrixV<T> operator*(const MvMatrixV<T>& a, const MvMatrixV<T>& b)
{
    mvCheckInternal(a.cols() == b.rows(), mvid::matrixVProduct);
    MvMatrixV<T> result(a.rows(), b.cols());
    for (std::uint32_t i = 0; i < a.rows(); ++i)
        for (std::uint32_t j = 0; j < b.cols(); ++j) {
            T sum = T(0);
            for (std::uint32_t k = 0; k < a.cols(); ++k)
                sum = a(i, k) * b(k, j) + sum;
            result(i, j) = sum;
        }
    return result;
}

template <class T>
MvMatrixV<T> operator+(const MvMatrixV<T>& a, const MvMatrixV<T>& b)
{
    mvCheckInternal(a.rows() == b.rows() && a.cols() == b.cols(), mvid::matrixVSum);
    MvMatrixV<T> result(a.rows(), a.cols());
    for (std::size_t i = 0; i < a.numElems(); ++i)
        result[i] = a[i] + b[i];
    return result;
}

template <class T>
MvMatrixV<T> operator-(const MvMatrixV<T>& a, const MvMatrixV<T>& b)
{
    mvCheckInternal(a.rows() == b.rows() && a.cols() == b.cols(), mvid::matrixVDifference);
    MvMatrixV<T> result(a.rows(), a.cols());
    for (std::size_t i = 0; i < a.numElems(); ++i)
        result[i] = a[i] - b[i];
    return result;
}

template <class T>
MvMatrixV<T> operator*(const MvMatrixV<T>& a, T s)
{
    MvMatrixV<T> result = a;
    result *= s;
    return result;
}

template <class T>
MvMatrixV<T> operator*(T s, const MvMatrixV<T>& a)
{
    return a * s;
}
