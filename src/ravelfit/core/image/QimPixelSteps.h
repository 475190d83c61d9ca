#pragma once
// The per-pixel steps of the synthesis kernels, each usable on its own; the kernels run them
// through the loops of QimImgOps.h. RGBA-float pixels are on the 0..255 scale; "premultiplied"
// means R, G, B = colour x A / 255.

#include "ravelfit/core/image/QimRgba.h"

// The colour step of qimCompositeKeepAlpha for one channel: the foreground colour c with
// alpha v over the background colour a with alpha b, seen at full opacity, then premultiplied
// again by v: v x ((255 - v) x a / b + c) / 255.
inline float qimCompositeKeepAlphaColour(float v, float a, float b, float c)
{
    return v * ((255.0f - v) * a / b + c) * qimInv255;
}

// The colour step of qimOverPremultiplied for one channel: the premultiplied foreground colour
// c with alpha v over the background colour a: (255 - v) x a / 255 + c.
inline float qimOverColour(float v, float a, float c)
{
    return (255.0f - v) * a * qimInv255 + c;
}

// sum += A.G B.G + A.R B.R + A.B B.B, the float products summed in double in this order.
struct QimDotRgbStep {
    void operator()(double& sum, const QimRgbaT<float>& a, const QimRgbaT<float>& b) const
    {
        sum += double(a.g * b.g) + double(a.r * b.r) + double(a.b * b.b);
    }
};

// sum += (B.R - A.R)^2, then (B.G - A.G)^2, then (B.B - A.B)^2, in double.
struct QimSsdRgbStep {
    void operator()(double& sum, const QimRgbaT<float>& a, const QimRgbaT<float>& b) const
    {
        const double dr = b.r - a.r;
        const double dg = b.g - a.g;
        const double db = b.b - a.b;
        sum += dr * dr;
        sum += dg * dg;
        sum += db * db;
    }
};

// (A.R - B.R, A.G - B.G, A.B - B.B, 0).
struct QimDifferenceRgbStep {
    QimRgbaT<float> operator()(const QimRgbaT<float>& a, const QimRgbaT<float>& b) const
    {
        return {a.r - b.r, a.g - b.g, a.b - b.b, 0.0f};
    }
};

// acc += add, all four channels.
struct QimAddPixelStep {
    void operator()(const QimRgbaT<float>& add, QimRgbaT<float>& acc) const { acc = acc + add; }
};

// The pixel becomes (0, 0, 0, 0).
struct QimClearPixelStep {
    void operator()(QimRgbaT<float>& p) const { p = QimRgbaT<float>{0.0f, 0.0f, 0.0f, 0.0f}; }
};

// A pixel covered less than fully becomes (0, 0, 0, 0).
struct QimClearNonOpaqueStep {
    void operator()(QimRgbaT<float>& p) const
    {
        if (p.a < 255.0f)
            QimClearPixelStep()(p);
    }
};

// A >= 128: colour x 255 / A and A = 255; otherwise (0, 0, 0, 0). Pixels covered less than
// half are dropped rather than divided by a small alpha.
struct QimUnpremultiplyStep {
    void operator()(QimRgbaT<float>& p) const
    {
        if (p.a >= 128.0f)
            p = QimRgbaT<float>{p.r * 255.0f / p.a, p.g * 255.0f / p.a, p.b * 255.0f / p.a, 255.0f};
        else
            QimClearPixelStep()(p);
    }
};
