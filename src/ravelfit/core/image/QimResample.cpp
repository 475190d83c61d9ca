#include "ravelfit/core/image/QimResample.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using PixelB = QimRgbaT<unsigned char>;

// The source columns (or rows) under one destination pixel, in edge coordinates
// (pixel coordinate + 0.5), in which source pixel k covers [k, k + 1).
struct Footprint {
    double lo;
    double hi;
    int64_t first;
    int64_t last;

    double coverage(int64_t k) const
    {
        if (first == last)
            return hi - lo;
        if (k == first)
            return double(first + 1) - lo;
        if (k == last)
            return hi - double(last);
        return 1.0;
    }
};

// Footprint of destination pixel i for a source range starting at `origin` with `step`
// source pixels per destination pixel: width max(step, 1), centred on the pixel's centre.
Footprint footprint(unsigned i, double origin, double step)
{
    Footprint f;
    if (step <= 1.0) {
        f.lo = origin + (i + 0.5) * step;
        f.hi = f.lo + 1.0;
    } else {
        f.lo = origin + i * step + 0.5;
        f.hi = f.lo + step;
    }
    f.first = int64_t(std::floor(f.lo));
    f.last = int64_t(std::floor(f.hi));
    return f;
}

std::vector<Footprint> footprints(unsigned count, double origin, double step)
{
    std::vector<Footprint> all;
    all.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        all.push_back(footprint(i, origin, step));
    return all;
}

// Rounded half up; the low 8 bits are kept.
unsigned char roundToByte(double v)
{
    return static_cast<unsigned char>(uint32_t(int32_t(v + 0.5)));
}

PixelB resamplePixel(const QimImgT<PixelB>& src, const Footprint& column, const Footprint& row)
{
    double sumW = 0.0, sumA = 0.0, sumR = 0.0, sumG = 0.0, sumB = 0.0;
    for (int64_t ky = row.first; ky <= row.last; ++ky) {
        const double rowCover = row.coverage(ky);
        const bool rowInside = ky >= 0 && ky < int64_t(src.height());
        for (int64_t kx = column.first; kx <= column.last; ++kx) {
            const double weight = column.coverage(kx) * rowCover;
            sumW += weight;
            if (!rowInside || kx < 0 || kx >= int64_t(src.width()))
                continue;
            const PixelB& p = src.at(unsigned(kx), unsigned(ky));
            const double a = p.a * weight;
            sumA += a;
            sumR += p.r * a;
            sumG += p.g * a;
            sumB += p.b * a;
        }
    }
    if (sumA == 0.0)
        return PixelB{0, 0, 0, 0};
    return PixelB{roundToByte(sumR / sumA), roundToByte(sumG / sumA), roundToByte(sumB / sumA),
                  roundToByte(sumA / sumW)};
}

} // namespace

void qimResampleRegion(QimImgT<PixelB>& dst, unsigned W, unsigned H, const QimImgT<PixelB>& src, float x0, float y0,
                       float x1, float y1)
{
    mvAssert(src.hasPixels(), mvid::qimResampleEmpty);
    mvAssert(x0 < x1, mvid::qimResampleX);
    mvAssert(y0 < y1, mvid::qimResampleY);
    mvAssert(W != 0, mvid::qimResampleWidth);
    mvAssert(H != 0, mvid::qimResampleHeight);

    // Built apart from dst, so that dst may be src.
    QimImgT<PixelB> out(W, H);
    const std::vector<Footprint> columns = footprints(W, x0, (double(x1) - x0) / W);
    const std::vector<Footprint> rows = footprints(H, y0, (double(y1) - y0) / H);
    for (unsigned j = 0; j < H; ++j) {
        PixelB* outRow = out.rowPtr(j);
        for (unsigned i = 0; i < W; ++i)
            outRow[i] = resamplePixel(src, columns[i], rows[j]);
    }
    dst = std::move(out);
}
