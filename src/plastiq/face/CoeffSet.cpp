/*
 * Elementwise helpers that treat each block as a flat run of rows x cols floats. Dot product, sum
 * of squares and scaled add use only the first min(count a, count b) elements, so blocks of
 * different sizes combine over their common prefix.
 */
#include "plastiq/face/CoeffSet.h"

#include <algorithm>

namespace {

size_t elementCount(const QanBlock& m)
{
    return size_t(m.rows()) * m.cols();
}

} // namespace

float qanDot(const QanBlock& a, const QanBlock& b)
{
    const size_t n = std::min(elementCount(a), elementCount(b));
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i)
        sum += a.data()[i] * b.data()[i];
    return sum;
}

float qanSumOfSquares(const QanBlock& a)
{
    return qanDot(a, a);
}

void qanAddScaled(QanBlock& a, float s, const QanBlock& b)
{
    const size_t n = std::min(elementCount(a), elementCount(b));
    for (size_t i = 0; i < n; ++i)
        a.data()[i] += s * b.data()[i];
}

QanBlock qanZeroColumn(uint32_t n)
{
    return QanBlock(n, 1);
}
