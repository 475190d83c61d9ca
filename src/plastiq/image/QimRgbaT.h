#pragma once
// One pixel of four channels in memory order red, green, blue, alpha.

#include <cstdint>

template <typename T>
struct QimRgbaT {
    T r;
    T g;
    T b;
    T a;

    bool operator==(const QimRgbaT& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const QimRgbaT& o) const { return !(*this == o); }
};

using QimRgba8 = QimRgbaT<unsigned char>;
static_assert(sizeof(QimRgba8) == 4, "an RGBA pixel is 4 bytes");
