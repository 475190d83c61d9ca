#pragma once

#include <cstdint>

#include "common/QimRgbaT.h"

// The float nearest 1/255: kernels on the 0..255 scale multiply by it wherever they divide by 255.
inline constexpr float qimInv255 = 0.003921569f;

inline QimRgbaT<float> operator+(const QimRgbaT<float>& lhs, const QimRgbaT<float>& rhs)
{
    return {lhs.r + rhs.r, lhs.g + rhs.g, lhs.b + rhs.b, lhs.a + rhs.a};
}

inline QimRgbaT<float> operator*(const QimRgbaT<float>& p, float s)
{
    return {p.r * s, p.g * s, p.b * s, p.a * s};
}

// 16-bit accumulator arithmetic wraps like the channels it holds.
inline QimRgbaT<unsigned short> operator*(const QimRgbaT<unsigned short>& p, int s)
{
    return {static_cast<unsigned short>(p.r * s), static_cast<unsigned short>(p.g * s),
            static_cast<unsigned short>(p.b * s), static_cast<unsigned short>(p.a * s)};
}

// The divisor must not be 0.
inline QimRgbaT<unsigned short> operator/(const QimRgbaT<unsigned short>& p, unsigned d)
{
    return {static_cast<unsigned short>(p.r / d), static_cast<unsigned short>(p.g / d),
            static_cast<unsigned short>(p.b / d), static_cast<unsigned short>(p.a / d)};
}

// Float to byte: round half up through a 32-bit integer and keep its low 8 bits. There is
// no clamping: callers keep values within [0, 255], outside [-0.5, 255.5) the byte wraps.
inline unsigned char qimToByte(float v)
{
    return static_cast<unsigned char>(static_cast<uint32_t>(static_cast<int32_t>(v + 0.5f)));
}

inline QimRgbaT<unsigned char> qimToBytes(const QimRgbaT<float>& p)
{
    return {qimToByte(p.r), qimToByte(p.g), qimToByte(p.b), qimToByte(p.a)};
}

inline QimRgbaT<float> qimToFloats(const QimRgbaT<unsigned char>& p)
{
    return {static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b), static_cast<float>(p.a)};
}

inline QimRgbaT<unsigned short> qimToShorts(const QimRgbaT<unsigned char>& p)
{
    return {p.r, p.g, p.b, p.a};
}

// Keeps the low 8 bits of each channel: no rounding, no clamping.
inline QimRgbaT<unsigned char> qimToBytes(const QimRgbaT<unsigned short>& p)
{
    return {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g), static_cast<unsigned char>(p.b),
            static_cast<unsigned char>(p.a)};
}
