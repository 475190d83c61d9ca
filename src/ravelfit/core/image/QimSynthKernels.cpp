#include "ravelfit/core/image/QimSynthKernels.h"

#include "ravelfit/core/image/QimPixelSteps.h"

namespace {

using PixelF = QimRgbaT<float>;

// Foreground alphas at or above this count as opaque when compositing.
constexpr float opaqueAlpha = 254.999f;

} // namespace

double qimDotRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, QimDotRgbStep());
}

void qimDotRgbMany(const QimImgRgbaF& a, const std::vector<const QimImgRgbaF*>& bs, std::vector<double>& out)
{
    // Four sums at a time, each in the order and with the rounding of QimDotRgbStep.
    const std::size_t group = 4;
    out.resize(bs.size());
    std::size_t k = 0;
    for (; k + group <= bs.size(); k += group) {
        for (std::size_t g = 0; g < group; ++g) {
            mvAssert(a.hasPixels(), mvid::qimOpsReduceEmpty);
            mvAssert(a.width() == bs[k + g]->width(), mvid::qimOpsReduceWidths);
            mvAssert(a.height() == bs[k + g]->height(), mvid::qimOpsReduceHeights);
        }
        const PixelF* pa = a.data();
        const PixelF *b0 = bs[k]->data(), *b1 = bs[k + 1]->data(), *b2 = bs[k + 2]->data(), *b3 = bs[k + 3]->data();
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        const QimDotRgbStep step;
        for (std::size_t i = 0, n = a.pixelCount(); i < n; ++i) {
            step(s0, pa[i], b0[i]);
            step(s1, pa[i], b1[i]);
            step(s2, pa[i], b2[i]);
            step(s3, pa[i], b3[i]);
        }
        out[k] = s0, out[k + 1] = s1, out[k + 2] = s2, out[k + 3] = s3;
    }
    for (; k < bs.size(); ++k)
        out[k] = qimDotRgb(a, *bs[k], 0.0);
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start)
{
    return qimReduce(a, b, start, QimSsdRgbStep());
}

double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b)
{
    mvAssert(a.width() == b.width(), mvid::qimOpsSsdWidths);
    mvAssert(a.height() == b.height(), mvid::qimOpsSsdHeights);
    return qimSsdRgb(a, b, 0.0);
}

void qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, QimDifferenceRgbStep());
}

QimImgRgbaF qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b)
{
    QimImgRgbaF out;
    qimDifferenceRgb(a, b, out);
    return out;
}

void qimCompositeKeepAlpha(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pa.a >= opaqueAlpha || pb.a == 0.0f)
            return pa;
        return PixelF{qimCompositeKeepAlphaColour(pa.a, pb.r, pb.a, pa.r),
                      qimCompositeKeepAlphaColour(pa.a, pb.g, pb.a, pa.g),
                      qimCompositeKeepAlphaColour(pa.a, pb.b, pb.a, pa.b), pa.a};
    });
}

void qimOverPremultiplied(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out)
{
    qimMap2(a, b, out, [](const PixelF& pa, const PixelF& pb) {
        if (pa.a == 0.0f || pb.a == 0.0f)
            return pb;
        return PixelF{qimOverColour(pa.a, pb.r, pa.r), qimOverColour(pa.a, pb.g, pa.g), qimOverColour(pa.a, pb.b, pa.b),
                      255.0f};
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
            o[x] = m[x].a == 0.0f ? s[x] : PixelF{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void qimAccumulateRgbaF(QimImgRgbaF& acc, const QimImgRgbaF& add)
{
    mvAssert(acc.hasPixels(), mvid::qimOpsUpdateMapEmpty);
    mvAssert(add.sameSize(acc), mvid::qimOpsUpdateMapTargetSize);
    QimAddPixelStep step;
    qim_detail::forEachPixelPair(add, acc, step);
}

void qimClampAlphaToMask(const QimImgT<unsigned char>& mask, QimImgRgbaF& img)
{
    qimUpdateMapSameSize(mask, img, [](unsigned char maskValue, PixelF& p) {
        const float m = maskValue;
        if (m < p.a)
            p = p * (m / p.a);
    });
}

void qimScaleByMask(const QimImgT<unsigned char>& mask, QimImgRgbaB& img, const MvCheckId& emptyId)
{
    qimUpdateMapSameSize(
        mask, img,
        [](unsigned char m, QimRgbaT<unsigned char>& p) {
            if (m == 255)
                return;
            for (unsigned c = 0; c < 4; ++c)
                p[c] = static_cast<unsigned char>((p[c] * m + 127) / 255);
        },
        emptyId);
}

void qimUnpremultiply(QimImgRgbaF& img)
{
    qimMapInPlace(img, QimUnpremultiplyStep());
}

void qimClearNonOpaque(QimImgRgbaF& img)
{
    qimMapInPlace(img, QimClearNonOpaqueStep());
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

QimImgRgbaF qimSolid4x4(const QimRgbaT<float>& colour)
{
    return QimImgRgbaF(4, 4, colour);
}
