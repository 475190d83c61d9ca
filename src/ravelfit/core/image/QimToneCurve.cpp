/*
 * Applies a tone curve to premultiplied float images. The curve is tabulated once per call at 256
 * points, each clamped to [0, 1]. Every pixel's colour is divided by its alpha, looked up in the
 * table by linear interpolation and multiplied by the alpha again.
 */
#include "ravelfit/core/image/QimToneCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using PixelF = QimRgbaT<float>;

constexpr int tableSize = 256;

using ToneTable = std::array<float, tableSize>;

ToneTable makeTable(float gamma, float black, float gain)
{
    ToneTable table;
    for (int i = 0; i < tableSize; ++i) {
        const float v = std::pow(float(i) * qimInv255, gamma) * gain - black * qimInv255;
        table[i] = std::clamp(v, 0.0f, 1.0f);
    }
    return table;
}

// Linear interpolation in the table at v x 255; positions outside take the end entries.
float lookup(const ToneTable& table, float v)
{
    // Example, v = 0.5: t = 127.5 and below = 127, so entries 127 and 128 each weigh 0.5. At v =
    // 1, below + 1 = 256 reaches the table's end and both indices are 255.
    const float t = v * 255.0f;
    const float below = std::floor(t);
    const float w0 = (below + 1.0f) - t;
    const float w1 = 1.0f - w0;
    // Decide in float so that far-off values never reach an integer conversion.
    int i0 = 0;
    int i1 = 0;
    if (below + 1.0f >= float(tableSize)) {
        i0 = i1 = tableSize - 1;
    } else if (below >= 0.0f) {
        i0 = int(below);
        i1 = i0 + 1;
    }
    return table[i0] * w0 + table[i1] * w1;
}

} // namespace

void qimApplyToneCurve(const QimImgT<PixelF>& src, float gamma, float black, float gain, QimImgT<PixelF>& dst)
{
    mvAssert(src.hasPixels(), mvid::qimToneCurveEmpty);
    const ToneTable table = makeTable(gamma, black, gain);
    dst.resize(src.width(), src.height());
    const PixelF* s = src.data();
    PixelF* d = dst.data();
    for (std::size_t i = 0, n = src.pixelCount(); i < n; ++i) {
        // The pixel is read into a copy before its slot is written, so dst may be src.
        const PixelF p = s[i];
        if (p.a <= 0.0f) {
            d[i] = p;
            continue;
        }
        d[i] =
            PixelF{std::min(255.0f, p.a * lookup(table, p.r / p.a)), std::min(255.0f, p.a * lookup(table, p.g / p.a)),
                   std::min(255.0f, p.a * lookup(table, p.b / p.a)), p.a};
    }
}
