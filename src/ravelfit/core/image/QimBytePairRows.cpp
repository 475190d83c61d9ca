#include "ravelfit/core/image/QimBytePairRows.h"

#include <immintrin.h>

#include <cstdint>

namespace {

// A weight is split as high x 2^15 + low with low in 0..32767, so both halves are 16-bit values
// and the products of pmaddwd are exact; each 32-bit lane holds the halves of a and of b, to
// meet the texels' bytes interleaved as a0 b0 a1 b1 ... in 16-bit lanes.
int packedLow(int a, int b)
{
    return int(std::uint32_t(a & 0x7FFF) | std::uint32_t(b & 0x7FFF) << 16);
}

int packedHigh(int a, int b)
{
    return int(std::uint32_t(std::uint16_t(a >> 15)) | std::uint32_t(std::uint16_t(b >> 15)) << 16);
}

// The tail, one texel at a time: the same sums modulo 2^32.
inline __attribute__((always_inline)) void addTail(const signed char* a, const signed char* b, int weightA, int weightB,
                                                   int* out, unsigned x, unsigned n)
{
    for (; x < n; ++x)
        out[x] = std::int32_t(std::uint32_t(out[x]) + std::uint32_t(a[x]) * std::uint32_t(weightA) +
                              std::uint32_t(b[x]) * std::uint32_t(weightB));
}

inline __attribute__((always_inline)) __m128i pairProducts(__m128i interleaved, __m128i low, __m128i high)
{
    return _mm_add_epi32(_mm_madd_epi16(interleaved, low), _mm_slli_epi32(_mm_madd_epi16(interleaved, high), 15));
}

// Eight texels a step from x on; returns where it stopped.
inline __attribute__((always_inline)) unsigned addEights(const signed char* a, const signed char* b, int* out,
                                                         unsigned x, unsigned n, __m128i low, __m128i high)
{
    for (; x + 8 <= n; x += 8) {
        const __m128i bytes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)));
        // Each byte doubled into a 16-bit lane, then shifted down with its sign.
        const __m128i first = _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);
        const __m128i second = _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8);
        __m128i* sums = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(sums, _mm_add_epi32(_mm_loadu_si128(sums), pairProducts(first, low, high)));
        _mm_storeu_si128(sums + 1, _mm_add_epi32(_mm_loadu_si128(sums + 1), pairProducts(second, low, high)));
    }
    return x;
}

void addRowBaseline(const signed char* a, const signed char* b, int weightA, int weightB, int* out, unsigned n)
{
    const unsigned x = addEights(a, b, out, 0, n, _mm_set1_epi32(packedLow(weightA, weightB)),
                                 _mm_set1_epi32(packedHigh(weightA, weightB)));
    addTail(a, b, weightA, weightB, out, x, n);
}

__attribute__((target("avx2"))) inline __m256i pairProducts(__m256i interleaved, __m256i low, __m256i high)
{
    return _mm256_add_epi32(_mm256_madd_epi16(interleaved, low),
                            _mm256_slli_epi32(_mm256_madd_epi16(interleaved, high), 15));
}

// Sixteen texels a step: widening interleaved bytes to 16 bits takes one instruction here.
__attribute__((target("avx2"))) void addRowAvx2(const signed char* a, const signed char* b, int weightA, int weightB,
                                                int* out, unsigned n)
{
    const int low = packedLow(weightA, weightB), high = packedHigh(weightA, weightB);
    const __m256i low8 = _mm256_set1_epi32(low), high8 = _mm256_set1_epi32(high);
    unsigned x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i bytesA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i bytesB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m256i first = _mm256_cvtepi8_epi16(_mm_unpacklo_epi8(bytesA, bytesB));
        const __m256i second = _mm256_cvtepi8_epi16(_mm_unpackhi_epi8(bytesA, bytesB));
        __m256i* sums = reinterpret_cast<__m256i*>(out + x);
        _mm256_storeu_si256(sums, _mm256_add_epi32(_mm256_loadu_si256(sums), pairProducts(first, low8, high8)));
        _mm256_storeu_si256(sums + 1,
                            _mm256_add_epi32(_mm256_loadu_si256(sums + 1), pairProducts(second, low8, high8)));
    }
    x = addEights(a, b, out, x, n, _mm_set1_epi32(low), _mm_set1_epi32(high));
    addTail(a, b, weightA, weightB, out, x, n);
}

} // namespace

void qimAddBytePairRow(const signed char* a, const signed char* b, int weightA, int weightB, int* out, unsigned n,
                       MvVectorIsa isa)
{
    if (isa == MvVectorIsa::avx2)
        addRowAvx2(a, b, weightA, weightB, out, n);
    else
        addRowBaseline(a, b, weightA, weightB, out, n);
}
