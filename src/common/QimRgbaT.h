#pragma once
// One pixel of four channels in memory order red, green, blue, alpha: the pixel of both
// deliverables' images. The default constructor leaves the channels unset (kernels write every
// pixel they create before reading it); `QimRgbaT<T> p{}` gives zeros.

template <typename T>
struct QimRgbaT {
    T r;
    T g;
    T b;
    T a;

    QimRgbaT() = default;
    constexpr QimRgbaT(T red, T green, T blue, T alpha) : r(red), g(green), b(blue), a(alpha) {}
    // All four channels one value: the box-filter accumulator starts from it.
    constexpr explicit QimRgbaT(T all) : r(all), g(all), b(all), a(all) {}

    // Channel 0 R, 1 G, 2 B, 3 A; callers keep the index below 4. A switch rather than
    // pointer arithmetic across the members, which the language does not allow.
    constexpr T& operator[](unsigned channel)
    {
        switch (channel) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        default:
            return a;
        }
    }
    constexpr const T& operator[](unsigned channel) const { return const_cast<QimRgbaT&>(*this)[channel]; }
};

using QimRgba8 = QimRgbaT<unsigned char>;

static_assert(sizeof(QimRgbaT<unsigned char>) == 4, "RGBA bytes are packed");
static_assert(sizeof(QimRgbaT<unsigned short>) == 8, "RGBA shorts are packed");
static_assert(sizeof(QimRgbaT<float>) == 16, "RGBA floats are packed");

template <typename T>
constexpr bool operator==(const QimRgbaT<T>& lhs, const QimRgbaT<T>& rhs)
{
    return lhs.r == rhs.r && lhs.g == rhs.g && lhs.b == rhs.b && lhs.a == rhs.a;
}

template <typename T>
constexpr bool operator!=(const QimRgbaT<T>& lhs, const QimRgbaT<T>& rhs)
{
    return !(lhs == rhs);
}
