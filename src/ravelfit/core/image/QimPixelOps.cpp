/*
 * Implements the per-pixel operations: fixed-point sums, table lookup, channel access and
 * byte/float conversion, mostly as lambdas run through the map loops. The fused lookup path checks
 * plane sizes once, then hands flat spans of pixel indices to lutFixedSumsSpan. That function
 * picks the four-lane or eight-lane instantiation of lutFixedSumsLanes. Both instantiations and
 * the scalar tail do every pixel's sums and lookup with the same float operations in the same
 * order, so each variant gives the same bits. The windowed forms run the same span code once per
 * window row.
 */
#include "ravelfit/core/image/QimPixelOps.h"

#include <immintrin.h>

namespace {

// One fixed-point unit is 2^-15, so the integer 32768 reads as 1.0 and -16384 as -0.5.
constexpr float fixedUnit = 1.0f / 32768.0f;

float fromFixed(int v)
{
    return float(v) * fixedUnit;
}

// The value clamped to [0, 254.999], linearly interpolated in the table.
float lookUp(float s, const std::array<float, 256>& table)
{
    // The top bound keeps i at most 254, so table[i + 1] stays within the 256 entries. Example: s
    // = 10.25 gives i = 10, f = 0.25, and 0.75 x table[10] + 0.25 x table[11]. s = 300 is read as
    // 254.999, almost exactly table[255].
    const float v = s < 0.0f ? 0.0f : (s > 254.999f ? 254.999f : s);
    const int i = int(v);
    const float f = v - float(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int __attribute__((vector_size(32)));

// The table's entries at the lanes' indices.
inline __attribute__((always_inline)) void gather(const float* table, const Int4& i, Float4& out)
{
    out = Float4{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
}

// Lane by lane: AVX2's gather instruction made the whole loop slower on the processor measured.
__attribute__((target("avx2"))) inline void gather(const float* table, const Int8& i, Float8& out)
{
    out =
        Float8{table[i[0]], table[i[1]], table[i[2]], table[i[3]], table[i[4]], table[i[5]], table[i[6]], table[i[7]]};
}

// The pixels (red, green, blue, 255) of the lanes, to t.
inline __attribute__((always_inline)) void storePixels(const Float4 (&rgb)[3], QimRgbaT<float>* t)
{
    for (unsigned j = 0; j < 4; ++j)
        t[j] = QimRgbaT<float>{rgb[0][j], rgb[1][j], rgb[2][j], 255.0f};
}

// The same for eight lanes, transposed in registers: two pixels to a register.
__attribute__((target("avx2"))) inline void storePixels(const Float8 (&rgb)[3], QimRgbaT<float>* t)
{
    // Unpacking interleaves within each 128-bit half, so rgLow holds r0 g0 r1 g1 | r4 g4 r5 g5 and
    // baLow holds b0 a0 b1 a1 | b4 a4 b5 a5.
    const __m256 r = __m256(rgb[0]), g = __m256(rgb[1]), b = __m256(rgb[2]), a = _mm256_set1_ps(255.0f);
    // Pixels 0 1 | 4 5 and 2 3 | 6 7 as red-green and blue-alpha pairs.
    const __m256 rgLow = _mm256_unpacklo_ps(r, g), rgHigh = _mm256_unpackhi_ps(r, g);
    const __m256 baLow = _mm256_unpacklo_ps(b, a), baHigh = _mm256_unpackhi_ps(b, a);
    // Mask 0x44 takes the first pair from each source and 0xEE the second, so p04 is pixel 0 in
    // the low half and pixel 4 in the high half.
    const __m256 p04 = _mm256_shuffle_ps(rgLow, baLow, 0x44), p15 = _mm256_shuffle_ps(rgLow, baLow, 0xEE);
    const __m256 p26 = _mm256_shuffle_ps(rgHigh, baHigh, 0x44), p37 = _mm256_shuffle_ps(rgHigh, baHigh, 0xEE);
    // The eight pixels are written as 32 consecutive floats, r, g, b, a each, starting at the
    // first pixel's red channel.
    float* out = &t->r;
    // Selector 0x20 joins the two low halves, giving pixels 0 and 1; 0x31 joins the high halves,
    // giving pixels 4 and 5. The p26 and p37 pair is handled the same way.
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(p04, p15, 0x20));
    _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(p26, p37, 0x20));
    _mm256_storeu_ps(out + 16, _mm256_permute2f128_ps(p04, p15, 0x31));
    _mm256_storeu_ps(out + 24, _mm256_permute2f128_ps(p26, p37, 0x31));
}

// lookUp of a vector's lanes at once, each lane with the same operations in the same order.
// Vectors pass by reference: a 256-bit one by value would change the calling convention of the
// baseline's instantiation.
template <class V, class I>
inline __attribute__((always_inline)) void lookUpLanes(const V& s, const std::array<float, 256>& table, V& out)
{
    // Adding the scalar broadcasts the bound to every lane. The comparisons yield per-lane masks,
    // so the ternaries make the same clamp as lookUp in each lane.
    const V zero{}, top = zero + 254.999f;
    const V v = s < zero ? zero : (s > top ? top : s);
    // Conversion truncates toward zero like int(v). Since v is already non-negative, i is its
    // floor and lies in 0..254.
    const I i = __builtin_convertvector(v, I);
    const V f = v - __builtin_convertvector(i, V);
    V low, high;
    gather(table.data(), i, low);
    // Gathering from table + 1 with the same indices fetches table[i + 1] for every lane.
    gather(table.data() + 1, i, high);
    // This is the same expression in the same order as lookUp, so each lane equals the scalar
    // result.
    out = (1.0f - f) * low + f * high;
}

using FixedDeltas = std::initializer_list<const std::array<QimImgT<int>, 3>*>;

// Plane value at pixel i plus each delta's in turn, as fromFixed(d) + sum, in a vector's lanes.
template <class V, class I>
inline __attribute__((always_inline)) void fixedSumLanes(const QimImgT<float>& base, FixedDeltas deltas, unsigned k,
                                                         std::size_t i, V& sum)
{
    // Lanes are read unaligned from consecutive flat indices i.., with rows laid end to end from
    // data().
    std::memcpy(&sum, base.data() + i, sizeof sum);
    for (const std::array<QimImgT<int>, 3>* delta : deltas) {
        I d;
        std::memcpy(&d, (*delta)[k].data() + i, sizeof d);
        // The delta is scaled first and then added to the running sum. This is the order of
        // fromFixed(d) + sum in the scalar tail, so the floats are identical.
        sum = __builtin_convertvector(d, V) * fixedUnit + sum;
    }
}

// Each delta plane is checked against its base plane, and each base plane against the target's
// size. With an empty delta list the loop body never runs.
void checkFixedSums(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                    const QimImgT<QimRgbaT<float>>& target)
{
    for (const std::array<QimImgT<int>, 3>* delta : deltas)
        for (unsigned k = 0; k < 3; ++k) {
            qimCheckMap2Pair((*delta)[k], base[k]);
            mvAssert(base[k].sameSize(target), mvid::qimOpsUpdateMapTargetSize);
        }
}

// Pixels begin..end - 1 of qimLutFixedSumsToRgb: V's lanes at a time, each channel's sums and
// lookup in vector lanes, one write of the target's pixels; the last pixels of a count not
// divisible by the lanes one by one, with the same operations.
template <class V, class I>
inline __attribute__((always_inline)) void lutFixedSumsLanes(const std::array<QimImgT<float>, 3>& base,
                                                             FixedDeltas deltas, const std::array<float, 256>& table,
                                                             QimRgbaT<float>* t, std::size_t begin, std::size_t end)
{
    // lanes is 4 for Float4 and 8 for Float8.
    constexpr std::size_t lanes = sizeof(V) / sizeof(float);
    std::size_t i = begin;
    // The test is written as i + lanes <= end, so a span shorter than one vector skips the loop.
    // Example: begin 0, end 13 with 8 lanes does one vector step for pixels 0..7, then the tail
    // does 8..12 one at a time.
    for (; i + lanes <= end; i += lanes) {
        V rgb[3];
        for (unsigned k = 0; k < 3; ++k) {
            V sum;
            fixedSumLanes<V, I>(base[k], deltas, k, i, sum);
            lookUpLanes<V, I>(sum, table, rgb[k]);
        }
        storePixels(rgb, t + i);
    }
    for (; i < end; ++i) {
        float rgb[3];
        for (unsigned k = 0; k < 3; ++k) {
            // The running sum starts from the base value, as in fixedSumLanes, and each delta is
            // then added in list order.
            rgb[k] = base[k].data()[i];
            for (const std::array<QimImgT<int>, 3>* delta : deltas)
                rgb[k] = fromFixed((*delta)[k].data()[i]) + rgb[k];
        }
        t[i] = QimRgbaT<float>{lookUp(rgb[0], table), lookUp(rgb[1], table), lookUp(rgb[2], table), 255.0f};
    }
}

void lutFixedSumsBaseline(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                          const std::array<float, 256>& table, QimRgbaT<float>* t, std::size_t begin, std::size_t end)
{
    lutFixedSumsLanes<Float4, Int4>(base, deltas, table, t, begin, end);
}

// Eight pixels a step.
__attribute__((target("avx2"))) void lutFixedSumsAvx2(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                                                      const std::array<float, 256>& table, QimRgbaT<float>* t,
                                                      std::size_t begin, std::size_t end)
{
    lutFixedSumsLanes<Float8, Int8>(base, deltas, table, t, begin, end);
}

void lutFixedSumsSpan(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                      const std::array<float, 256>& table, QimRgbaT<float>* t, std::size_t begin, std::size_t end,
                      MvVectorIsa isa)
{
    // Only MvVectorIsa::avx2 selects the eight-lane form; every other value runs the four-lane
    // form.
    if (isa == MvVectorIsa::avx2)
        lutFixedSumsAvx2(base, deltas, table, t, begin, end);
    else
        lutFixedSumsBaseline(base, deltas, table, t, begin, end);
}

} // namespace

void qimAccumulateFixed(const QimImgT<int>& source, QimImgT<float>& target)
{
    // The sum is added in place: pixel t becomes t + s x 2^-15, so s = 65536 adds 2.0.
    qimUpdateMapSameSize(source, target, [](int s, float& t) { t += fromFixed(s); });
}

void qimSumFixedFloat(const QimImgT<int>& a, const QimImgT<float>& b, QimImgT<float>& target)
{
    qimMap2(a, b, target, [](int fa, float fb) { return fromFixed(fa) + fb; });
}

void qimSumFixedFloat(const QimImgT<float>& a, const QimImgT<int>& b, QimImgT<float>& target)
{
    // This is the same sum as the other overload, with the operands passed the other way round.
    qimMap2(a, b, target, [](float fa, int fb) { return fromFixed(fb) + fa; });
}

void qimSumFixedFloatWithin(const QimImgT<int>& a, const QimImgT<float>& b, const QimPixelWindow& window,
                            QimImgT<float>& target)
{
    // Both operands and the window's bounds are checked before anything is written.
    mvAssert(a.width() == b.width(), mvid::qimOpsMap2Widths);
    mvAssert(a.height() == b.height(), mvid::qimOpsMap2Heights);
    mvAssert(window.column + window.width <= a.width() && window.row + window.height <= a.height(),
             mvid::qimOpsWindowInside);
    // The target is resized only on a size mismatch, which keeps the pixels outside the window
    // unchanged.
    if (!target.sameSize(a))
        target.resize(a.width(), a.height());
    for (unsigned r = window.row; r < window.row + window.height; ++r) {
        const int* fa = a.rowPtr(r);
        const float* fb = b.rowPtr(r);
        float* t = target.rowPtr(r);
        // This is the same expression as qimSumFixedFloat's lambda, so pixels inside the window
        // match the whole-image result.
        for (unsigned c = window.column; c < window.column + window.width; ++c)
            t[c] = fromFixed(fa[c]) + fb[c];
    }
}

void qimLutToChannel(const QimImgT<float>& source, QimImgT<QimRgbaT<float>>& target, unsigned channel,
                     const std::array<float, 256>& table)
{
    // Only channel `channel` is written; the other three channels of each pixel keep their values.
    mvAssert(channel < 4, mvid::qimOpsLutChannelIndex);
    qimUpdateMap(source, target, [channel, &table](float s, QimRgbaT<float>& t) { t[channel] = lookUp(s, table); });
}

void qimLutFixedSumsToRgb(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                          const std::array<float, 256>& table, QimImgT<QimRgbaT<float>>& target, MvVectorIsa isa)
{
    // The target is sized to base[0] first, so checkFixedSums compares the base planes against
    // base[0]'s size.
    target.resize(base[0].width(), base[0].height());
    checkFixedSums(base, deltas, target);
    // One span covers every pixel, run as a single flat sequence across all rows.
    lutFixedSumsSpan(base, deltas, table, target.data(), 0, target.pixelCount(), isa);
}

void qimLutFixedSumsToRgbWithin(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                                const std::array<float, 256>& table, const QimPixelWindow& window,
                                QimImgT<QimRgbaT<float>>& target, MvVectorIsa isa)
{
    // Unlike the whole-image form, the target is never resized here; it must already have
    // base[0]'s size so the pixels outside the window survive.
    mvAssert(base[0].sameSize(target), mvid::qimOpsUpdateMapTargetSize);
    mvAssert(window.column + window.width <= target.width() && window.row + window.height <= target.height(),
             mvid::qimOpsWindowInside);
    checkFixedSums(base, deltas, target);
    for (unsigned r = window.row; r < window.row + window.height; ++r) {
        // Each window row is one span. Example: with width 512 and window column 10, row 3 begins
        // at 3 x 512 + 10 = 1546 and runs window.width pixels, with its own vector steps and
        // scalar tail.
        const std::size_t begin = std::size_t(r) * target.width() + window.column;
        lutFixedSumsSpan(base, deltas, table, target.data(), begin, begin + window.width, isa);
    }
}

void qimExtractChannel(const QimImgT<QimRgbaT<unsigned char>>& source, QimImgT<float>& target, unsigned channel)
{
    mvAssert(channel < 4, mvid::qimOpsChannelIndex);
    // Each byte becomes its exact float value in 0..255.
    qimMap(source, target, [channel](const QimRgbaT<unsigned char>& s, float& t) { t = float(s[channel]); });
}

QimImgT<float> qimExtractChannel(const QimImgT<QimRgbaT<unsigned char>>& source, unsigned channel)
{
    mvAssert(channel < 4, mvid::qimOpsChannelIndex);
    QimImgT<float> target(source.width(), source.height());
    qimExtractChannel(source, target, channel);
    return target;
}

void qimSetChannel(const QimImgT<unsigned char>& source, QimImgT<QimRgbaT<unsigned char>>& target, unsigned channel)
{
    mvAssert(channel < 4, mvid::qimOpsSetChannelIndex);
    // Only byte `channel` of each target pixel is written.
    qimMap(source, target, [channel](unsigned char s, QimRgbaT<unsigned char>& t) { t[channel] = s; });
}

QimImgT<QimRgbaT<unsigned char>> qimSetChannel(const QimImgT<unsigned char>& source, unsigned channel)
{
    mvAssert(channel < 4, mvid::qimOpsSetChannelIndex);
    QimImgT<QimRgbaT<unsigned char>> target(source.width(), source.height());
    qimSetChannel(source, target, channel);
    return target;
}

void qimSignedToUnsigned(const QimImgT<QimRgbaT<signed char>>& source, QimImgT<QimRgbaT<unsigned char>>& target)
{
    qimMap(source, target, [](const QimRgbaT<signed char>& s, QimRgbaT<unsigned char>& t) {
        // The addition happens in int, mapping -128..127 onto 0..255 without wrapping: -128
        // becomes 0, 0 becomes 128 and 127 becomes 255.
        t.r = static_cast<unsigned char>(s.r + 128);
        t.g = static_cast<unsigned char>(s.g + 128);
        t.b = static_cast<unsigned char>(s.b + 128);
    });
}

void qimConvert(const QimImgT<QimRgbaT<unsigned char>>& source, QimImgT<QimRgbaT<float>>& target)
{
    qimMap(source, target, [](const QimRgbaT<unsigned char>& s, QimRgbaT<float>& t) { t = qimToFloats(s); });
}

void qimConvert(const QimImgT<QimRgbaT<float>>& source, QimImgT<QimRgbaT<unsigned char>>& target)
{
    // qimToBytes rounds half up without clamping, so 255.6 becomes 256 and keeps its low byte, 0.
    qimMap(source, target, [](const QimRgbaT<float>& s, QimRgbaT<unsigned char>& t) { t = qimToBytes(s); });
}

QimImgT<QimRgbaT<float>> qimConvert(const QimImgT<QimRgbaT<unsigned char>>& source)
{
    QimImgT<QimRgbaT<float>> target(source.width(), source.height());
    qimConvert(source, target);
    return target;
}

QimImgT<QimRgbaT<unsigned char>> qimConvert(const QimImgT<QimRgbaT<float>>& source)
{
    QimImgT<QimRgbaT<unsigned char>> target(source.width(), source.height());
    qimConvert(source, target);
    return target;
}
