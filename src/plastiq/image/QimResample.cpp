/*
 * Resizes, halves, box-shrinks, resamples and composites RGBA images. Each operation reports
 * failed input checks through internalCheck and then returns without touching the target. It then
 * holds a copy of each source, so the target may be the same image, and writes the target row by
 * row through writableRow. Area resizing and region resampling share Footprint, the run of source
 * cells a target pixel covers with a fractional weight for each partly covered cell. Halving does
 * groups of four output pixels with SSE2 and the rest with a scalar loop that rounds the same way.
 */
#include "plastiq/image/QimBilinearSampler.h"
#include "plastiq/image/QimImgOps.h"

#include <emmintrin.h>

#include <cmath>
#include <vector>

namespace ids = internal_error_ids;

namespace {

// The last argument is the whole-number ratio of target to source width. For example, a 100-wide
// image sampled for a 400-wide target gives 4, and a source wider than the target gives 0.
QimBilinearSamplerC samplerFor(const QimRgbaImage& image, int targetWidth)
{
    return QimBilinearSamplerC(unsigned(image.width()), unsigned(image.height()), size_t(image.widthStep()),
                               unsigned(targetWidth / image.width()));
}

// Source cells a footprint [a, b) covers along one axis and the overlap of each.
struct Footprint {
    // First covered cell; it may lie before or past the source, and such cells are skipped by the
    // callers that check bounds.
    long first;
    std::vector<float> weights;
};

// Covers cells floor(a)..floor(b), with partial weights at the ends. For example, a = 1.25 and b =
// 3.5 give first 1 and weights 0.75, 1, 0.5. A span inside one cell gets b - a, and a whole-number
// b adds a last cell of weight 0.
Footprint footprint(float a, float b)
{
    const float floorA = std::floor(a);
    const float floorB = std::floor(b);
    Footprint f{long(floorA), {}};
    const long count = long(floorB) - f.first + 1;
    for (long i = 0; i < count; ++i) {
        float w = 1.0f;
        if (count == 1)
            w = b - a;
        else if (i == 0)
            w = (floorA + 1.0f) - a;
        else if (i == count - 1)
            w = b - floorB;
        f.weights.push_back(w);
    }
    return f;
}

Footprint footprintOf(float origin, float step, int index)
{
    if (step > 1.0f) {
        const float a = origin + float(index) * step + 0.5f;
        return footprint(a, a + step);
    }
    const float a = origin + step * (float(index) + 0.5f);
    return footprint(a, a + 1.0f);
}

// One target pixel of qimResampleRegion: alpha-weighted colour over the footprint,
// alpha the covered share of it.
QimRgba8 resamplePixel(const QimRgbaImage& s, const Footprint& cols, const Footprint& rows)
{
    // all sums the whole footprint, including cells outside the source, so footprints crossing the
    // edge lose alpha. Colour is divided by the alpha-weighted sum, so transparent pixels add no
    // colour.
    float all = 0.0f, alpha = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;
    for (size_t j = 0; j < rows.weights.size(); ++j) {
        const long y = rows.first + long(j);
        const bool rowInside = y >= 0 && y < s.height();
        const QimRgba8* row = rowInside ? s.row(int(y)) : nullptr;
        for (size_t i = 0; i < cols.weights.size(); ++i) {
            const float w = cols.weights[i] * rows.weights[j];
            all += w;
            const long x = cols.first + long(i);
            if (!rowInside || x < 0 || x >= s.width())
                continue;
            const QimRgba8& p = row[x];
            const float wa = w * float(p.a);
            alpha += wa;
            red += wa * float(p.r);
            green += wa * float(p.g);
            blue += wa * float(p.b);
        }
    }
    // Nothing opaque was covered: transparent black, which also avoids dividing by zero.
    if (alpha == 0.0f)
        return {0, 0, 0, 0};
    QimRgba8 out;
    // Alpha is the covered, alpha-weighted share. A footprint half inside at alpha 255 gives 127.5
    // / 1, and the +0.5 terms round each channel.
    qimRgbaFromFloat(red / alpha + 0.5f, green / alpha + 0.5f, blue / alpha + 0.5f, alpha / all + 0.5f, out);
    return out;
}

// Rows (or columns) iy0..iy1 of one target row of qimResizeArea with their weights.
Footprint areaSpan(int index, float step, int sourceSize)
{
    // Target index covers source [index x step, index x step + step). An end cell that reaches the
    // source size is dropped, and both ends are clamped. For example, step 2.5 at index 1 spans
    // 2.5..5.0: cells 2..5 weighted 0.5, 1, 1, 0, which sum to the step.
    const float y0 = float(index) * step;
    const float y1 = y0 + step;
    int i0 = int(y0);
    int i1 = int(y1);
    if (i1 >= sourceSize)
        i1 -= 1;
    // Float rounding must not take a span past the source.
    i1 = std::min(std::max(i1, 0), sourceSize - 1);
    i0 = std::min(std::max(i0, 0), i1);
    Footprint f{i0, {}};
    for (int y = i0; y <= i1; ++y) {
        float w = 1.0f;
        if (y == i0)
            w -= y0 - float(i0);
        if (y == i1)
            w -= float(i1 + 1) - y1;
        f.weights.push_back(w);
    }
    return f;
}

// Four pixels of the halved row from eight of each source row, as the pixel loop computes them
// (each channel the 2 x 2 sum >> 2, in 16 bits), for every mip-map of every colour change.
void halveFour(const QimRgba8* top, const QimRgba8* bottom, QimRgba8* out)
{
    // Each load takes 4 pixels (16 bytes) per row, so a call reads 8 pixels from each row and
    // writes 4. Bytes are widened to 16 bits because a sum of four can reach 1020.
    const __m128i zero = _mm_setzero_si128();
    const auto columnSums = [&](int offset, __m128i& firstTwo, __m128i& nextTwo) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + offset));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + offset));
        firstTwo = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        nextTwo = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    };
    // Pixels 2k and 2k + 1 side by side in 16-bit lanes: their column sums added give output k.
    const auto halvedPair = [](__m128i firstTwo, __m128i nextTwo) {
        // Lanes [p0, p1] and [p2, p3] regroup as [p0, p2] + [p1, p3], giving outputs 0 and 1.
        const __m128i sums =
            _mm_add_epi16(_mm_unpacklo_epi64(firstTwo, nextTwo), _mm_unpackhi_epi64(firstTwo, nextTwo));
        return _mm_srli_epi16(sums, 2);
    };
    __m128i a, b, c, d;
    columnSums(0, a, b);
    columnSums(4, c, d);
    // The shifted sums are at most 255, so the saturating pack never clips.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(halvedPair(a, b), halvedPair(c, d)));
}

} // namespace

void qimCompositeOver(const QimRgbaImage& base, const QimRgbaImage& overlay, QimRgbaImage& target)
{
    // Heights are checked first because the aspect check divides by them.
    const bool baseOk = internalCheck(base.height() != 0, ids::compositeBaseHeight);
    const bool overlayOk = internalCheck(overlay.height() != 0, ids::compositeOverlayHeight);
    if (!baseOk || !overlayOk)
        return;
    const bool aspectOk =
        internalCheck(base.width() / base.height() == overlay.width() / overlay.height(), ids::compositeAspect);
    if (!aspectOk || !base.allocated() || !overlay.allocated())
        return;
    const QimRgbaImage a = base;
    const QimRgbaImage b = overlay;
    // The target takes the wider image's size, and each sampler scales its own image up to that
    // width.
    const QimRgbaImage& larger = a.width() < b.width() ? b : a;
    target.resize(larger.width(), larger.height());
    QimBilinearSamplerC sa = samplerFor(a, target.width());
    QimBilinearSamplerC sb = samplerFor(b, target.width());
    for (int y = 0; y < target.height(); ++y) {
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < target.width(); ++x) {
            sa.moveTo(unsigned(x), unsigned(y));
            sb.moveTo(unsigned(x), unsigned(y));
            // The overlay's alpha (channel 3) is the blend weight m: at 255 the overlay's colour
            // shows, at 0 the base's.
            const unsigned m = sb.sample(b.pixels(), 3) & 255;
            uint8_t* channels = &out[x].r;
            for (unsigned c = 0; c < 3; ++c)
                channels[c] = uint8_t(
                    ((sa.sample(a.pixels(), c) & 255) * (255 - m) + (sb.sample(b.pixels(), c) & 255) * m) / 255);
            // Alpha follows the over rule: m 128 over base alpha 255 gives 128 + 127 = 255.
            out[x].a = uint8_t(m + (sa.sample(a.pixels(), 3) & 255) * (255 - m) / 255);
        }
    }
}

void qimHalve(const QimRgbaImage& source, QimRgbaImage& target)
{
    if (!internalCheck(source.allocated(), ids::halveNotAllocated))
        return;
    const QimRgbaImage in = source;
    const int w = in.width() / 2;
    const int h = in.height() / 2;
    // A side of one pixel halves to 0, so the target takes that size without pixels.
    if (w == 0 || h == 0) {
        target.allocate(w, h, false, false, 0.0);
        return;
    }
    target.resize(w, h);
    for (int y = 0; y < h; ++y) {
        const QimRgba8* top = in.row(2 * y);
        const QimRgba8* bottom = in.row(2 * y + 1);
        QimRgba8* out = target.writableRow(y);
        int x = 0;
        // The vector path needs 4 whole outputs. The remaining w mod 4 go through the scalar loop,
        // and an odd last source column or row is never read.
        for (; x + 4 <= w; x += 4)
            halveFour(top + 2 * x, bottom + 2 * x, out + x);
        for (; x < w; ++x) {
            const uint8_t* p[4] = {&top[2 * x].r, &top[2 * x + 1].r, &bottom[2 * x].r, &bottom[2 * x + 1].r};
            uint8_t* o = &out[x].r;
            for (int c = 0; c < 4; ++c)
                o[c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c]) >> 2);
        }
    }
}

void qimShrinkBox(const QimRgbaImage& source, QimRgbaImage& target, int fx, int fy)
{
    const bool fxOk = internalCheck(fx >= 1, ids::shrinkBoxFx);
    const bool fyOk = internalCheck(fy >= 1, ids::shrinkBoxFy);
    if (!fxOk || !fyOk)
        return;
    // Integer division drops the right and bottom remainders. For example, width 10 with fx 3
    // gives 3 columns taken from source columns 0..8.
    const int w = source.width() / fx;
    const int h = source.height() / fy;
    if (!internalCheck(w > 0 && h > 0, ids::shrinkBoxTargetEmpty) || !source.allocated())
        return;
    const QimRgbaImage in = source;
    target.resize(w, h);
    // Each channel becomes the mean of its fx x fy block.
    const float scale = 1.0f / float(fx * fy);
    for (int y = 0; y < h; ++y) {
        QimRgba8* out = target.writableRow(y);
        for (int x = 0; x < w; ++x) {
            float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int by = 0; by < fy; ++by) {
                const QimRgba8* row = in.row(y * fy + by);
                for (int bx = 0; bx < fx; ++bx) {
                    const uint8_t* p = &row[x * fx + bx].r;
                    for (int c = 0; c < 4; ++c)
                        sums[c] += float(p[c]);
                }
            }
            qimRgbaFromFloat(sums[0] * scale, sums[1] * scale, sums[2] * scale, sums[3] * scale, out[x]);
        }
    }
}

void qimResizeArea(const QimRgbaImage& source, int width, int height, QimRgbaImage& target)
{
    const bool allocatedOk = internalCheck(source.allocated(), ids::resizeAreaNotAllocated);
    const bool widthOk = internalCheck(width != 0, ids::resizeAreaWidth);
    const bool heightOk = internalCheck(height != 0, ids::resizeAreaHeight);
    // Negative sizes return without a report; only zero is reported.
    if (!allocatedOk || !widthOk || !heightOk || width < 0 || height < 0)
        return;
    const QimRgbaImage in = source;
    const float sx = float(width) / float(in.width());
    const float sy = float(height) / float(in.height());
    // Same size: a plain copy, no resampling.
    if (sx == 1.0f && sy == 1.0f)
        return qimCopy(in, target);
    const float rx = 1.0f / sx;
    const float ry = 1.0f / sy;
    // A target pixel's weights sum to rx x ry source cells, so norm turns the sum into a mean.
    // Halving both sides (rx = ry = 2) gives 0.25.
    const float norm = 1.0f / (rx * ry);
    target.resize(width, height);
    for (int r = 0; r < height; ++r) {
        const Footprint rows = areaSpan(r, ry, in.height());
        QimRgba8* out = target.writableRow(r);
        for (int c = 0; c < width; ++c) {
            const Footprint cols = areaSpan(c, rx, in.width());
            float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (size_t j = 0; j < rows.weights.size(); ++j) {
                const QimRgba8* row = in.row(int(rows.first + long(j)));
                for (size_t i = 0; i < cols.weights.size(); ++i) {
                    const uint8_t* p = &row[cols.first + long(i)].r;
                    for (int k = 0; k < 4; ++k) {
                        const float weighted = float(p[k]) * cols.weights[i] * rows.weights[j];
                        sums[k] += weighted;
                    }
                }
            }
            qimRgbaFromFloat(sums[0] * norm, sums[1] * norm, sums[2] * norm, sums[3] * norm, out[c]);
        }
    }
}

void qimResampleRegion(float x0, float y0, float x1, float y1, int width, int height, const QimRgbaImage& source,
                       QimRgbaImage& target)
{
    const bool allocatedOk = internalCheck(source.allocated(), ids::resampleNotAllocated);
    const bool xOk = internalCheck(x1 > x0, ids::resampleXOrder);
    const bool yOk = internalCheck(y1 > y0, ids::resampleYOrder);
    const bool widthOk = internalCheck(width != 0, ids::resampleWidth);
    const bool heightOk = internalCheck(height != 0, ids::resampleHeight);
    if (!allocatedOk || !xOk || !yOk || !widthOk || !heightOk || width < 0 || height < 0)
        return;
    const QimRgbaImage in = source;
    target.resize(width, height);
    // Source units per target pixel. Above 1, footprintOf averages a whole step; otherwise it uses
    // a one-pixel box that blends up to 2 x 2 neighbours.
    const float sx = (x1 - x0) / float(width);
    const float sy = (y1 - y0) / float(height);
    for (int r = 0; r < height; ++r) {
        const Footprint rows = footprintOf(y0, sy, r);
        QimRgba8* out = target.writableRow(r);
        for (int c = 0; c < width; ++c)
            out[c] = resamplePixel(in, footprintOf(x0, sx, c), rows);
    }
}
