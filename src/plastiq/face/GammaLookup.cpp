#include "plastiq/face/GammaLookup.h"

#include "common/ProcessorFeatures.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace {

// Four values of one plane through the table, as QanGammaLookup computes each: the same float
// operations in the same order, so every byte is the same (a value that is not a number also
// reads entry 0); only the table's two entries are fetched one lane at a time.
__m128i lookFour(const float (&table)[256], const float* values)
{
    const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values), _mm_setzero_ps()), _mm_set1_ps(254.99f));
    const __m128i whole = _mm_cvttps_epi32(clamped);
    const __m128 f = _mm_sub_ps(clamped, _mm_cvtepi32_ps(whole));
    alignas(16) int32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), whole);
    const __m128 below = _mm_setr_ps(table[i[0]], table[i[1]], table[i[2]], table[i[3]]);
    // The clamp keeps i at 254 at most, so i + 1 stays in the table.
    const __m128 above = _mm_setr_ps(table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]);
    const __m128 blended = _mm_add_ps(_mm_mul_ps(below, _mm_sub_ps(_mm_set1_ps(1.0f), f)), _mm_mul_ps(above, f));
    return _mm_cvttps_epi32(_mm_add_ps(blended, _mm_set1_ps(0.5f)));
}

// Eight values at a time, the same operations again; the processor fetches the table's entries
// for all eight lanes in one gather each.
__attribute__((target("avx2"))) __m256i lookEight(const float (&table)[256], const float* values)
{
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(values), _mm256_setzero_ps()), _mm256_set1_ps(254.99f));
    const __m256i whole = _mm256_cvttps_epi32(clamped);
    const __m256 f = _mm256_sub_ps(clamped, _mm256_cvtepi32_ps(whole));
    const __m256 below = _mm256_i32gather_ps(table, whole, 4);
    const __m256 above = _mm256_i32gather_ps(table + 1, whole, 4);
    const __m256 blended =
        _mm256_add_ps(_mm256_mul_ps(below, _mm256_sub_ps(_mm256_set1_ps(1.0f), f)), _mm256_mul_ps(above, f));
    return _mm256_cvttps_epi32(_mm256_add_ps(blended, _mm256_set1_ps(0.5f)));
}

// The row's pixels in groups of eight, written whole with their alpha kept; returns how many.
__attribute__((target("avx2"))) int mapEightAtATime(const float (&table)[256], const float* red, const float* green,
                                                    const float* blue, QimRgba8* out, int width)
{
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i* pixels = reinterpret_cast<__m256i*>(out + x);
        const __m256i colour = _mm256_or_si256(
            _mm256_or_si256(lookEight(table, red + x), _mm256_slli_epi32(lookEight(table, green + x), 8)),
            _mm256_slli_epi32(lookEight(table, blue + x), 16));
        _mm256_storeu_si256(pixels, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(pixels), alphaMask), colour));
    }
    return x;
}

} // namespace

unsigned char QanGammaLookup::operator()(float v) const
{
    // Written so that a value that is not a number reads entry 0 rather than outside the table.
    const float clamped = v > 0.0f ? std::min(v, 254.99f) : 0.0f;
    const int i = int(clamped);
    const float f = clamped - float(i);
    return static_cast<unsigned char>(int(float(table_[i]) * (1.0f - f) + float(table_[(i + 1) % 256]) * f + 0.5f));
}

void QanGammaLookup::operator()(float v, QimRgba8& pixel) const
{
    unsigned char* channels = &pixel.r;
    channels[channel_] = (*this)(v);
}

void qanMapPlanesThroughGamma(const unsigned char (&table)[256], const std::array<QimFloatImage, 3>& planes,
                              QimRgbaImage& image)
{
    qanMapPlaneRowsThroughGamma(table, planes, image, 0, image.height());
}

void qanMapPlaneRowsThroughGamma(const unsigned char (&table)[256], const std::array<QimFloatImage, 3>& planes,
                                 QimRgbaImage& image, int firstRow, int endRow)
{
    // The gamma lookup runs for every colour byte of the texture at every colour change: eight or
    // four pixels at a time, each written whole (red, green, blue in the low bytes, alpha kept).
    static_assert(sizeof(QimRgba8) == 4, "a pixel is four bytes, red first");
    float entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = float(table[i]);
    const int width = std::min(image.width(), planes[0].width());
    const int end = std::min({endRow, image.height(), planes[0].height()});
    const QanGammaLookup channel[3] = {{table, 0}, {table, 1}, {table, 2}};
    const __m128i alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    const bool eightAtATime = qanProcessorHasAvx2();
    for (int y = std::max(firstRow, 0); y < end; ++y) {
        const float* red = planes[0].row(y);
        const float* green = planes[1].row(y);
        const float* blue = planes[2].row(y);
        QimRgba8* out = image.writableRow(y);
        int x = eightAtATime ? mapEightAtATime(entries, red, green, blue, out, width) : 0;
        for (; x + 4 <= width; x += 4) {
            __m128i* pixels = reinterpret_cast<__m128i*>(out + x);
            const __m128i colour =
                _mm_or_si128(_mm_or_si128(lookFour(entries, red + x), _mm_slli_epi32(lookFour(entries, green + x), 8)),
                             _mm_slli_epi32(lookFour(entries, blue + x), 16));
            _mm_storeu_si128(pixels, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(pixels), alphaMask), colour));
        }
        for (; x < width; ++x) {
            channel[0](red[x], out[x]);
            channel[1](green[x], out[x]);
            channel[2](blue[x], out[x]);
        }
    }
}
