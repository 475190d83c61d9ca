#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/maths/MvConvert.h"
#include "ravelfit/core/diagnostics/MvException.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

// A fixed-size R x C matrix held inline, row-major: element (r, c) is m[r * C + c]. Vectors are
// column matrices. A plain value: no heap, no virtual calls, every element 0 by default.
template <class T, unsigned R, unsigned C>
struct MvMatrixC {
    static_assert(R > 0 && C > 0, "a matrix has at least one element");
    static constexpr unsigned count = R * C;

    T m[count];

    MvMatrixC() : m{} {}

    // One value: every element (both elements of a 2-vector, the only one of a 1x1).
    explicit MvMatrixC(T value)
    {
        for (T& e : m)
            e = value;
    }

    // All elements in storage order.
    template <class... A, class = std::enable_if_t<sizeof...(A) == count && (count > 1)>>
    MvMatrixC(A... values) : m{static_cast<T>(values)...}
    {}

    // A 4-vector (a.x, a.y, b.x, b.y) from two 2-vectors, or a 2x2 from its columns a, b.
    template <unsigned R2 = R, unsigned C2 = C, class = std::enable_if_t<R2 * C2 == 4>>
    MvMatrixC(const MvMatrixC<T, 2, 1>& a, const MvMatrixC<T, 2, 1>& b)
    {
        if constexpr (C == 1) {
            m[0] = a.m[0], m[1] = a.m[1], m[2] = b.m[0], m[3] = b.m[1];
        } else {
            m[0] = a.m[0], m[1] = b.m[0], m[2] = a.m[1], m[3] = b.m[1];
        }
    }

    static MvMatrixC identity()
    {
        static_assert(R == C, "identity of a square matrix");
        MvMatrixC result;
        for (unsigned i = 0; i < R; ++i)
            result(i, i) = T(1);
        return result;
    }

    static constexpr unsigned rows() { return R; }
    static constexpr unsigned cols() { return C; }
    static constexpr unsigned numElems() { return count; }

    T& operator()(unsigned r, unsigned c) { return m[r * C + c]; }
    const T& operator()(unsigned r, unsigned c) const { return m[r * C + c]; }
    T& operator[](unsigned i) { return m[i]; }
    const T& operator[](unsigned i) const { return m[i]; }
    T* row(unsigned r) { return m + r * C; }
    const T* row(unsigned r) const { return m + r * C; }

    MvMatrixC<T, R, 1> lastCol() const
    {
        MvMatrixC<T, R, 1> column;
        for (unsigned r = 0; r < R; ++r)
            column.m[r] = (*this)(r, C - 1);
        return column;
    }

    void setCol(unsigned c, const MvMatrixC<T, R, 1>& v)
    {
        mvCheckInternal(c < C, mvid::matrixCSetCol);
        for (unsigned r = 0; r < R; ++r)
            (*this)(r, c) = v.m[r];
    }

    // The 2x2 block whose top-left element is (r, c); r and c must leave room for it.
    MvMatrixC<T, 2, 2> subMatrix(unsigned r, unsigned c) const
    {
        MvMatrixC<T, 2, 2> block;
        for (unsigned i = 0; i < 2; ++i)
            for (unsigned j = 0; j < 2; ++j)
                block(i, j) = (*this)(r + i, c + j);
        return block;
    }

    MvMatrixC<T, C, R> transpose() const
    {
        MvMatrixC<T, C, R> result;
        for (unsigned i = 0; i < R; ++i)
            for (unsigned j = 0; j < C; ++j)
                result(j, i) = (*this)(i, j);
        return result;
    }

    MvMatrixC abs() const
    {
        MvMatrixC result;
        for (unsigned i = 0; i < count; ++i)
            result.m[i] = std::abs(m[i]);
        return result;
    }

    // (x^2 + y^2) + z^2 ...: squares summed in storage order.
    T mag2() const
    {
        T sum = m[0] * m[0];
        for (unsigned i = 1; i < count; ++i)
            sum = sum + m[i] * m[i];
        return sum;
    }

    // Largest and smallest element; ties and NaNs keep the earlier one, and a NaN in front
    // stays because nothing compares greater or smaller than it.
    const T& maxElem() const
    {
        unsigned best = 0;
        for (unsigned i = 1; i < count; ++i)
            if (m[i] > m[best])
                best = i;
        return m[best];
    }
    const T& minElem() const
    {
        unsigned best = 0;
        for (unsigned i = 1; i < count; ++i)
            if (m[i] < m[best])
                best = i;
        return m[best];
    }

    MvMatrixC& operator+=(const MvMatrixC& b)
    {
        for (unsigned i = 0; i < count; ++i)
            m[i] += b.m[i];
        return *this;
    }
    MvMatrixC& operator*=(T s)
    {
        for (T& e : m)
            e *= s;
        return *this;
    }
};

using MvVec2f = MvMatrixC<float, 2, 1>;
using MvVec2d = MvMatrixC<double, 2, 1>;
using MvVec2i = MvMatrixC<int, 2, 1>;
using MvVec2u = MvMatrixC<unsigned, 2, 1>;
using MvVec3f = MvMatrixC<float, 3, 1>;
using MvVec3d = MvMatrixC<double, 3, 1>;
using MvVec4f = MvMatrixC<float, 4, 1>;
using MvVec4d = MvMatrixC<double, 4, 1>;
using MvVec4b = MvMatrixC<unsigned char, 4, 1>;
using MvMat2f = MvMatrixC<float, 2, 2>;
using MvMat3f = MvMatrixC<float, 3, 3>;
using MvMat3d = MvMatrixC<double, 3, 3>;
using MvMat4f = MvMatrixC<float, 4, 4>;
using MvMat4d = MvMatrixC<double, 4, 4>;
using MvRgbaBlock3 = MvMatrixC<MvVec4f, 3, 3>;

// A matrix whose element i is element(i), filled in storage order.
template <class T, unsigned R, unsigned C, class Element>
MvMatrixC<T, R, C> mvFromElements(Element element)
{
    MvMatrixC<T, R, C> result;
    for (unsigned i = 0; i < R * C; ++i)
        result.m[i] = element(i);
    return result;
}

template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator+(const MvMatrixC<T, R, C>& a, const MvMatrixC<T, R, C>& b)
{
    return mvFromElements<T, R, C>([&](unsigned i) { return a.m[i] + b.m[i]; });
}

template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator-(const MvMatrixC<T, R, C>& a, const MvMatrixC<T, R, C>& b)
{
    return mvFromElements<T, R, C>([&](unsigned i) { return a.m[i] - b.m[i]; });
}

template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator-(const MvMatrixC<T, R, C>& a)
{
    return mvFromElements<T, R, C>([&](unsigned i) { return -a.m[i]; });
}

template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator*(const MvMatrixC<T, R, C>& a, T s)
{
    return mvFromElements<T, R, C>([&](unsigned i) { return a.m[i] * s; });
}

template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator*(T s, const MvMatrixC<T, R, C>& a)
{
    return a * s;
}

// No zero check: dividing by 0 gives infinities as the floating-point types do.
template <class T, unsigned R, unsigned C>
MvMatrixC<T, R, C> operator/(const MvMatrixC<T, R, C>& a, T s)
{
    return mvFromElements<T, R, C>([&](unsigned i) { return a.m[i] / s; });
}

// (A B)(i, j): a running sum from 0, products added in order k = 0, 1, ...; the synthesis
// depends on this exact order for reproducible transforms.
template <class T, unsigned R, unsigned K, unsigned C>
MvMatrixC<T, R, C> operator*(const MvMatrixC<T, R, K>& a, const MvMatrixC<T, K, C>& b)
{
    MvMatrixC<T, R, C> result;
    for (unsigned i = 0; i < R; ++i)
        for (unsigned j = 0; j < C; ++j) {
            T sum = T(0);
            for (unsigned k = 0; k < K; ++k)
                sum = sum + a(i, k) * b(k, j);
            result(i, j) = sum;
        }
    return result;
}

// (a1 b1 + a0 b0) + a2 b2.
inline double mvDot(const MvVec3d& a, const MvVec3d& b)
{
    return (a.m[1] * b.m[1] + a.m[0] * b.m[0]) + a.m[2] * b.m[2];
}

inline MvVec3d mvCross(const MvVec3d& a, const MvVec3d& b)
{
    return MvVec3d(a.m[1] * b.m[2] - a.m[2] * b.m[1], a.m[2] * b.m[0] - a.m[0] * b.m[2],
                   a.m[0] * b.m[1] - a.m[1] * b.m[0]);
}

// Element (i, j) = b_i a_j: the similarity fit sums these as S(a, b) = sum d_a r_b with
// mvOuter(r, d).
inline MvMat3d mvOuter(const MvVec3d& a, const MvVec3d& b)
{
    MvMat3d result;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            result(i, j) = b.m[i] * a.m[j];
    return result;
}

// Rows (R row i, t_i) and a last row (0, 0, 0, 1).
inline MvMat4f mvAsHomogeneous(const MvMat3f& rotation, const MvVec3f& translation)
{
    MvMat4f result;
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            result(i, j) = rotation(i, j);
        result(i, 3) = translation.m[i];
    }
    result(3, 3) = 1.0f;
    return result;
}

// Element-wise conversions to float; unsigned values of 2^31 and above stay positive.
template <class T>
MvVec2f mvToFloat(const MvMatrixC<T, 2, 1>& v)
{
    return MvVec2f(static_cast<float>(v.m[0]), static_cast<float>(v.m[1]));
}

// Toward zero, element by element; out-of-range values saturate and NaN gives 0.
template <unsigned N>
MvMatrixC<int, N, 1> mvTruncate(const MvMatrixC<float, N, 1>& v)
{
    MvMatrixC<int, N, 1> result;
    for (unsigned i = 0; i < N; ++i)
        result.m[i] = mvTruncToInt(v.m[i]);
    return result;
}

// Each element divided by 2, rounding toward zero.
inline MvVec2i mvHalve(const MvVec2i& v)
{
    return MvVec2i(v.m[0] / 2, v.m[1] / 2);
}

// An offset and a scale applied as ((p + offset) * scale) per axis.
struct MvOffsetScale2f {
    MvVec2f offset;
    MvVec2f scale;
};

inline MvVec2f mvOffsetAndScale(const MvVec2f& p, const MvOffsetScale2f& map)
{
    return MvVec2f((p.m[0] + map.offset.m[0]) * map.scale.m[0], (p.m[1] + map.offset.m[1]) * map.scale.m[1]);
}

// Every element times s / v[3], so element 3 becomes s; no zero check.
inline MvVec4f mvScaleToLast(const MvVec4f& v, float s)
{
    return v * (s / v.m[3]);
}

// Adds four values given one by one to a 4-vector.
inline void mvAddTo(MvVec4f& v, float v0, float v1, float v2, float v3)
{
    v += MvVec4f(v0, v1, v2, v3);
}

// a := v[3] when v[3] > a.
inline void mvMaxWithLast(const MvVec4f& v, float& a)
{
    if (v.m[3] > a)
        a = v.m[3];
}

// Bounds of an extent as a 3x2 (column 0 minima, column 1 maxima): (0..e0, 0..e1, 0..0).
inline MvMatrixC<unsigned, 3, 2> mvExtentBounds(const MvVec2u& extent)
{
    MvMatrixC<unsigned, 3, 2> bounds;
    bounds(0, 1) = extent.m[0];
    bounds(1, 1) = extent.m[1];
    return bounds;
}

inline MvMatrixC<unsigned, 3, 2> mvExtentBounds(unsigned n)
{
    return mvExtentBounds(MvVec2u(n));
}

inline float mvMax(float a, float b)
{
    return a > b ? a : b;
}

inline double mvSquare(double x)
{
    return x * x;
}
