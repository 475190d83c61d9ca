#pragma once
// A small dense matrix of run-time size, elements row-major: element (r, c) sits at
// index r x cols + c. Float instances hold the face coefficient blocks and the control
// matrices; the texture-coordinate grid uses an instance over pairs of floats, which
// only needs construction, resizing and assignment.
//
// A failed dimension check reports an internal error; when the user goes on, the
// operation does no element access: compound operators leave the matrix unchanged and
// the others return an empty 0 x 0 matrix.

#include "plastiq/util/InternalError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

template <typename T>
class QutMatrixVT {
public:
    // One row: `count` elements from `data`.
    struct RowView {
        T* data;
        uint32_t count;
    };

    QutMatrixVT() = default;
    QutMatrixVT(uint32_t rows, uint32_t cols) : rows_(rows), cols_(cols), elements_(size_t(rows) * cols, T{}) {}

    uint32_t rows() const { return rows_; }
    uint32_t cols() const { return cols_; }
    bool empty() const { return rows_ == 0 || cols_ == 0; }
    T* data() { return elements_.data(); }
    const T* data() const { return elements_.data(); }
    T& operator()(uint32_t r, uint32_t c) { return elements_[size_t(r) * cols_ + c]; }
    const T& operator()(uint32_t r, uint32_t c) const { return elements_[size_t(r) * cols_ + c]; }

    // Elements keep their index; new ones are zero.
    void resize(uint32_t rows, uint32_t cols)
    {
        rows_ = rows;
        cols_ = cols;
        elements_.resize(size_t(rows) * cols, T{});
    }

    void setZero() { std::fill(elements_.begin(), elements_.end(), T{}); }

    // Raw bytes are compared, so +0.0 and -0.0 differ and equal NaN patterns match.
    bool operator==(const QutMatrixVT& other) const
    {
        if (rows_ != other.rows_ || cols_ != other.cols_)
            return false;
        return elements_.empty() ||
               std::memcmp(elements_.data(), other.elements_.data(), elements_.size() * sizeof(T)) == 0;
    }
    bool operator!=(const QutMatrixVT& other) const { return !(*this == other); }

    // The caller keeps r below rows(); only an empty matrix is refused.
    RowView row(uint32_t r)
    {
        if (empty())
            return {nullptr, 0};
        return {elements_.data() + size_t(r) * cols_, cols_};
    }

    QutMatrixVT& operator+=(const QutMatrixVT& other)
    {
        if (internalCheck(sameShape(other), internal_error_ids::matrixAddAssignSizes))
            for (size_t i = 0; i < elements_.size(); ++i)
                elements_[i] += other.elements_[i];
        return *this;
    }

    QutMatrixVT& operator-=(const QutMatrixVT& other)
    {
        if (internalCheck(sameShape(other), internal_error_ids::matrixSubtractAssignSizes))
            for (size_t i = 0; i < elements_.size(); ++i)
                elements_[i] -= other.elements_[i];
        return *this;
    }

    QutMatrixVT operator+(const QutMatrixVT& other) const
    {
        if (!internalCheck(sameShape(other), internal_error_ids::matrixPlusSizes))
            return {};
        QutMatrixVT sum(*this);
        for (size_t i = 0; i < elements_.size(); ++i)
            sum.elements_[i] += other.elements_[i];
        return sum;
    }

    QutMatrixVT operator-(const QutMatrixVT& other) const
    {
        if (!internalCheck(sameShape(other), internal_error_ids::matrixMinusSizes))
            return {};
        QutMatrixVT difference(*this);
        for (size_t i = 0; i < elements_.size(); ++i)
            difference.elements_[i] -= other.elements_[i];
        return difference;
    }

    QutMatrixVT mulScalar(float s) const
    {
        QutMatrixVT scaled(*this);
        for (T& e : scaled.elements_)
            e *= s;
        return scaled;
    }

    // this (rows x cols) times other (cols x other.cols); every partial sum is stored
    // as T, with no wider accumulator.
    QutMatrixVT mul(const QutMatrixVT& other) const
    {
        if (!internalCheck(cols_ == other.rows_, internal_error_ids::matrixMulSizes))
            return {};
        QutMatrixVT product(rows_, other.cols_);
        for (uint32_t i = 0; i < rows_; ++i)
            for (uint32_t j = 0; j < other.cols_; ++j) {
                T& sum = product(i, j);
                for (uint32_t k = 0; k < cols_; ++k)
                    sum = sum + (*this)(i, k) * other(k, j);
            }
        return product;
    }

    QutMatrixVT transpose() const
    {
        QutMatrixVT result(cols_, rows_);
        for (uint32_t r = 0; r < rows_; ++r)
            for (uint32_t c = 0; c < cols_; ++c)
                result(c, r) = (*this)(r, c);
        return result;
    }

    QutMatrixVT subMatrix(uint32_t row0, uint32_t col0, uint32_t nrows, uint32_t ncols) const
    {
        const bool inside = uint64_t(row0) + nrows <= rows_ && uint64_t(col0) + ncols <= cols_;
        if (!internalCheck(inside, internal_error_ids::matrixSubMatrixBounds))
            return {};
        QutMatrixVT block(nrows, ncols);
        for (uint32_t r = 0; r < nrows; ++r)
            std::copy_n(elements_.begin() + (size_t(row0 + r) * cols_ + col0), ncols,
                        block.elements_.begin() + size_t(r) * ncols);
        return block;
    }

private:
    bool sameShape(const QutMatrixVT& other) const { return rows_ == other.rows_ && cols_ == other.cols_; }

    uint32_t rows_ = 0;
    uint32_t cols_ = 0;
    std::vector<T> elements_;
};

// The rows of a followed by the rows of b; an empty operand contributes nothing.
template <typename T>
QutMatrixVT<T> qutConcatVertical(const QutMatrixVT<T>& a, const QutMatrixVT<T>& b)
{
    if (a.empty())
        return b.empty() ? QutMatrixVT<T>() : b;
    if (b.empty())
        return a;
    if (!internalCheck(a.cols() == b.cols(), internal_error_ids::matrixConcatColumns))
        return {};
    QutMatrixVT<T> result(a.rows() + b.rows(), a.cols());
    std::copy_n(a.data(), size_t(a.rows()) * a.cols(), result.data());
    std::copy_n(b.data(), size_t(b.rows()) * b.cols(), result.data() + size_t(a.rows()) * a.cols());
    return result;
}

// A 4 x 4 float matrix in the element order in which OpenGL hands matrices out.
struct QutMat44C {
    float m[16] = {};

    // target[4i + j] = m[4j + i]; returns target.
    float* transpose(float* target) const
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                target[4 * i + j] = m[4 * j + i];
        return target;
    }
};
