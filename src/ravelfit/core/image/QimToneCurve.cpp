#include "ravelfit/core/image/QimToneCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <emmintrin.h>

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

// The three colours of one pixel with alpha a > 0 through the table, four lanes at once: each
// lane runs lookup's operations in its order, and the division and products are IEEE single
// operations in either form, so a lane's result is lookup's bit for bit. False, with nothing
// written, where a table position lies beyond +-2^30 or is not a number: there the integer
// conversion that replaces floor would not be exact, and the scalar lookup serves.
bool lookupPixel(const ToneTable& table, const PixelF& p, PixelF& out)
{
    static_assert(sizeof(PixelF) == 4 * sizeof(float), "a pixel is four packed floats");
    const __m128 a = _mm_set1_ps(p.a);
    const __m128 t = _mm_mul_ps(_mm_div_ps(_mm_loadu_ps(&p.r), a), _mm_set1_ps(255.0f));
    const __m128 limit = _mm_set1_ps(0x1p30f);
    const __m128 inRange = _mm_and_ps(_mm_cmplt_ps(t, limit), _mm_cmpgt_ps(t, _mm_sub_ps(_mm_setzero_ps(), limit)));
    if ((_mm_movemask_ps(inRange) & 7) != 7)
        return false;
    // floor(t): the truncation, less one where it rounded up (t negative and not whole).
    const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(t));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 below = _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, t), one));
    const __m128 w0 = _mm_sub_ps(_mm_add_ps(below, one), t);
    const __m128 w1 = _mm_sub_ps(one, w0);
    alignas(16) float belows[4];
    _mm_store_ps(belows, below);
    alignas(16) float t0[4] = {}, t1[4] = {};
    for (unsigned c = 0; c < 3; ++c) {
        int i0 = 0, i1 = 0;
        if (belows[c] + 1.0f >= float(tableSize)) {
            i0 = i1 = tableSize - 1;
        } else if (belows[c] >= 0.0f) {
            i0 = int(belows[c]);
            i1 = i0 + 1;
        }
        t0[c] = table[i0];
        t1[c] = table[i1];
    }
    const __m128 curve = _mm_add_ps(_mm_mul_ps(_mm_load_ps(t0), w0), _mm_mul_ps(_mm_load_ps(t1), w1));
    // std::min(255, v) is v < 255 ? v : 255, NaN giving 255, as minps of (v, 255) gives it.
    alignas(16) float colour[4];
    _mm_store_ps(colour, _mm_min_ps(_mm_mul_ps(a, curve), _mm_set1_ps(255.0f)));
    out = PixelF{colour[0], colour[1], colour[2], p.a};
    return true;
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
        const PixelF p = s[i];
        if (p.a <= 0.0f) {
            d[i] = p;
            continue;
        }
        if (lookupPixel(table, p, d[i]))
            continue;
        d[i] =
            PixelF{std::min(255.0f, p.a * lookup(table, p.r / p.a)), std::min(255.0f, p.a * lookup(table, p.g / p.a)),
                   std::min(255.0f, p.a * lookup(table, p.b / p.a)), p.a};
    }
}
