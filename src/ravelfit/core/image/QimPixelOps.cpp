#include "ravelfit/core/image/QimPixelOps.h"

namespace {

constexpr float fixedUnit = 1.0f / 32768.0f;

float fromFixed(int v)
{
    return float(v) * fixedUnit;
}

// The value clamped to [0, 254.999], linearly interpolated in the table.
float lookUp(float s, const std::array<float, 256>& table)
{
    const float v = s < 0.0f ? 0.0f : (s > 254.999f ? 254.999f : s);
    const int i = int(v);
    const float f = v - float(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

// lookUp of four values at once, each lane with the same operations in the same order; only
// the table reads are single.
Float4 lookUp4(Float4 s, const std::array<float, 256>& table)
{
    const Float4 zero{}, top = zero + 254.999f;
    const Float4 v = s < zero ? zero : (s > top ? top : s);
    const Int4 i = __builtin_convertvector(v, Int4);
    const Float4 f = v - __builtin_convertvector(i, Float4);
    const Float4 low{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
    const Float4 high{table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]};
    return (1.0f - f) * low + f * high;
}

// Plane value at pixel i plus each delta's in turn, as fromFixed(d) + sum.
Float4 fixedSum4(const QimImgT<float>& base, std::initializer_list<const std::array<QimImgT<int>, 3>*> deltas,
                 unsigned k, std::size_t i)
{
    Float4 sum;
    std::memcpy(&sum, base.data() + i, sizeof sum);
    for (const std::array<QimImgT<int>, 3>* delta : deltas) {
        Int4 d;
        std::memcpy(&d, (*delta)[k].data() + i, sizeof d);
        sum = __builtin_convertvector(d, Float4) * fixedUnit + sum;
    }
    return sum;
}

using FixedDeltas = std::initializer_list<const std::array<QimImgT<int>, 3>*>;

void checkFixedSums(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                    const QimImgT<QimRgbaT<float>>& target)
{
    for (const std::array<QimImgT<int>, 3>* delta : deltas)
        for (unsigned k = 0; k < 3; ++k) {
            qimCheckMap2Pair((*delta)[k], base[k]);
            mvAssert(base[k].sameSize(target), mvid::qimOpsUpdateMapTargetSize);
        }
}

// Pixels begin..end - 1 of qimLutFixedSumsToRgb: four at a time, each channel's sums and lookup
// in vector lanes, one write of the target's pixels; the last pixels of a count not divisible
// by four one by one, with the same operations.
void lutFixedSumsSpan(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                      const std::array<float, 256>& table, QimRgbaT<float>* t, std::size_t begin, std::size_t end)
{
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        Float4 rgb[3];
        for (unsigned k = 0; k < 3; ++k)
            rgb[k] = lookUp4(fixedSum4(base[k], deltas, k, i), table);
        for (unsigned j = 0; j < 4; ++j)
            t[i + j] = QimRgbaT<float>{rgb[0][j], rgb[1][j], rgb[2][j], 255.0f};
    }
    for (; i < end; ++i) {
        float rgb[3];
        for (unsigned k = 0; k < 3; ++k) {
            rgb[k] = base[k].data()[i];
            for (const std::array<QimImgT<int>, 3>* delta : deltas)
                rgb[k] = fromFixed((*delta)[k].data()[i]) + rgb[k];
        }
        t[i] = QimRgbaT<float>{lookUp(rgb[0], table), lookUp(rgb[1], table), lookUp(rgb[2], table), 255.0f};
    }
}

} // namespace

void qimAccumulateFixed(const QimImgT<int>& source, QimImgT<float>& target)
{
    qimUpdateMapSameSize(source, target, [](int s, float& t) { t += fromFixed(s); });
}

void qimSumFixedFloat(const QimImgT<int>& a, const QimImgT<float>& b, QimImgT<float>& target)
{
    qimMap2(a, b, target, [](int fa, float fb) { return fromFixed(fa) + fb; });
}

void qimSumFixedFloat(const QimImgT<float>& a, const QimImgT<int>& b, QimImgT<float>& target)
{
    qimMap2(a, b, target, [](float fa, int fb) { return fromFixed(fb) + fa; });
}

void qimLutToChannel(const QimImgT<float>& source, QimImgT<QimRgbaT<float>>& target, unsigned channel,
                     const std::array<float, 256>& table)
{
    mvAssert(channel < 4, mvid::qimOpsLutChannelIndex);
    qimUpdateMap(source, target, [channel, &table](float s, QimRgbaT<float>& t) { t[channel] = lookUp(s, table); });
}

void qimLutFixedSumsToRgb(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                          const std::array<float, 256>& table, QimImgT<QimRgbaT<float>>& target)
{
    target.resize(base[0].width(), base[0].height());
    checkFixedSums(base, deltas, target);
    lutFixedSumsSpan(base, deltas, table, target.data(), 0, target.pixelCount());
}

void qimLutFixedSumsToRgbWithin(const std::array<QimImgT<float>, 3>& base, FixedDeltas deltas,
                                const std::array<float, 256>& table, const QimPixelWindow& window,
                                QimImgT<QimRgbaT<float>>& target)
{
    mvAssert(base[0].sameSize(target), mvid::qimOpsUpdateMapTargetSize);
    mvAssert(window.column + window.width <= target.width() && window.row + window.height <= target.height(),
             mvid::qimOpsWindowInside);
    checkFixedSums(base, deltas, target);
    for (unsigned r = window.row; r < window.row + window.height; ++r) {
        const std::size_t begin = std::size_t(r) * target.width() + window.column;
        lutFixedSumsSpan(base, deltas, table, target.data(), begin, begin + window.width);
    }
}

void qimExtractChannel(const QimImgT<QimRgbaT<unsigned char>>& source, QimImgT<float>& target, unsigned channel)
{
    mvAssert(channel < 4, mvid::qimOpsChannelIndex);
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
