#include "ravelfit/core/image/QimSynthKernels.h"

namespace {

using PixelF = QimRgbaT<float>;

// The float nearest 1/255: the kernels multiply by it wherever they divide by 255.
constexpr float k = 0.003921569f;
// Foreground alphas at or above this count as opaque when compositing.
constexpr float opaqueAlpha = 254.999f;

const PixelF clearPixel{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

double qimDotRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, [](double& sum, const PixelF& pa, const PixelF& pb) {
        sum += double(pa.g * pb.g) + double(pa.r * pb.r) + double(pa.b * pb.b);
    });
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, [](double& sum, const PixelF& pa, const PixelF& pb) {
        const double dr = pb.r - pa.r;
        const double dg = pb.g - pa.g;
        const double db = pb.b - pa.b;
        sum += dr * dr;
        sum += dg * dg;
        sum += db * db;
    });
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b)
{
    mvAssert(a.width() == b.width(), mvid::qimOpsSsdWidths);
    mvAssert(a.height() == b.height(), mvid::qimOpsSsdHeights);
    return qimSsdRgb(a, b, 0.0);
}

void qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        return PixelF{pa.r - pb.r, pa.g - pb.g, pa.b - pb.b, 0.0f};
    });
}

void qimCompositeKeepAlpha(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pa.a >= opaqueAlpha || pb.a == 0.0f)
            return pa;
        const float hidden = 255.0f - pa.a;
        const float cover = pa.a * k;
        return PixelF{(hidden * pb.r / pb.a + pa.r) * cover, (hidden * pb.g / pb.a + pa.g) * cover,
                      (hidden * pb.b / pb.a + pa.b) * cover, pa.a};
    });
}

void qimOverPremultiplied(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pb.a == 0.0f)
            return pb;
        const float hidden = 255.0f - pa.a;
        return PixelF{hidden * pb.r * k + pa.r, hidden * pb.g * k + pa.g, hidden * pb.b * k + pa.b, 255.0f};
    });
}

void qimMaskByAlpha(const QimImgRgbaF& src, const QimImgRgbaF& mask, QimImgRgbaF& out)
{
    // A wider mask is read through its left part; a narrower one would be read past its rows.
    mvAssert(src.height() == mask.height(), mvid::qimOpsMaskHeights);
    mvAssert(src.width() <= mask.width(), mvid::qimOpsMaskWidths);
    out.resize(src.width(), src.height());
    for (unsigned y = 0; y < src.height(); ++y) {
        const PixelF* s = src.rowPtr(y);
        const PixelF* m = mask.rowPtr(y);
        PixelF* o = out.rowPtr(y);
        for (unsigned x = 0; x < src.width(); ++x)
            o[x] = m[x].a == 0.0f ? s[x] : clearPixel;
    }
}

void qimAccumulateRgbaF(QimImgRgbaF& acc, const QimImgRgbaF& add)
{
    mvAssert(acc.hasPixels(), mvid::qimOpsUpdateMapEmpty);
    mvAssert(add.sameSize(acc), mvid::qimOpsUpdateMapTargetSize);
    auto addPixel = [](const PixelF& s, PixelF& t) { t = t + s; };
    qim_detail::forEachPixelPair(add, acc, addPixel);
}

void qimClampAlphaToMask(const QimImgT<unsigned char>& mask, QimImgRgbaF& img)
{
    qimUpdateMapSameSize(mask, img, [](unsigned char maskValue, PixelF& p) {
        const float m = maskValue;
        if (m < p.a)
            p = p * (m / p.a);
    });
}

void qimScaleByMask(const QimImgT<unsigned char>& mask, QimImgRgbaB& img)
{
    qimUpdateMapSameSize(mask, img, [](unsigned char m, QimRgbaT<unsigned char>& p) {
        if (m == 255)
            return;
        for (unsigned c = 0; c < 4; ++c)
            p[c] = static_cast<unsigned char>((p[c] * m + 127) / 255);
    });
}

void qimUnpremultiply(QimImgRgbaF& img)
{
    qimMapInPlace(img, [](PixelF& p) {
        if (p.a >= 128.0f)
            p = PixelF{p.r * 255.0f / p.a, p.g * 255.0f / p.a, p.b * 255.0f / p.a, 255.0f};
        else
            p = clearPixel;
    });
}

void qimClearNonOpaque(QimImgRgbaF& img)
{
    qimMapInPlace(img, [](PixelF& p) {
        if (p.a < 255.0f)
            p = clearPixel;
    });
}

void qimScale(QimImgRgbaF& img, float s)
{
    qimMapInPlace(img, [s](PixelF& p) { p = p * s; });
}

float qimMaxAlpha(const QimImgRgbaF& img, float start)
{
    mvAssert(img.hasPixels(), mvid::qimOpsMapInPlaceEmpty);
    float m = start;
    for (const PixelF& p : img)
        if (p.a > m)
            m = p.a;
    return m;
}
