#include "ravelfit/core/image/QimPixelOps.h"

namespace {

constexpr float fixedUnit = 1.0f / 32768.0f;

float fromFixed(int v)
{
    return float(v) * fixedUnit;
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
    qimUpdateMap(source, target, [channel, &table](float s, QimRgbaT<float>& t) {
        const float v = s < 0.0f ? 0.0f : (s > 254.999f ? 254.999f : s);
        const int i = int(v);
        const float f = v - float(i);
        t[channel] = (1.0f - f) * table[i] + f * table[i + 1];
    });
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
