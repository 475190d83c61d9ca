#pragma once
// The loop templates behind every per-pixel operation of the library. Each checks the
// sizes it relies on before it writes anything, then visits the pixels row by row, each
// row from column 0. Pixel operations are function objects; a loop returns its object
// after the last pixel, so an operation can carry a result out (a maximum, a count).

#include "ravelfit/core/image/QimImg.h"

#include <cstddef>

namespace qim_detail {

// Not part of the API: op(source pixel, target pixel) over two images of one size.
template <typename S, typename T, typename Op>
void forEachPixelPair(const QimImgT<S>& source, QimImgT<T>& target, Op& op)
{
    const S* s = source.data();
    T* t = target.data();
    for (std::size_t i = 0, n = source.pixelCount(); i < n; ++i)
        op(s[i], t[i]);
}

} // namespace qim_detail

// p = op(p) for every pixel, op changing p through its reference.
template <typename T, typename Op>
Op qimMapInPlace(QimImgT<T>& img, Op op, const MvCheckId& emptyId = mvid::qimOpsMapInPlaceEmpty)
{
    mvAssert(img.hasPixels(), emptyId);
    for (T& p : img)
        op(p);
    return op;
}

// op(source pixel, target pixel) for every pixel, the target sized to the source first. For
// operations that write the whole target pixel, or part of it into a target that already has
// the source's size (the rest stays); one that reads the target uses qimUpdateMapSameSize.
template <typename S, typename T, typename Op>
Op qimUpdateMap(const QimImgT<S>& source, QimImgT<T>& target, Op op,
                const MvCheckId& emptyId = mvid::qimOpsUpdateMapEmpty)
{
    mvAssert(source.hasPixels(), emptyId);
    target.resize(source.width(), source.height());
    qim_detail::forEachPixelPair(source, target, op);
    return op;
}

// As qimUpdateMap for operations that read the target as well: a target of another size
// would be re-laid out or padded with pixels nobody wrote, so it is refused instead.
template <typename S, typename T, typename Op>
Op qimUpdateMapSameSize(const QimImgT<S>& source, QimImgT<T>& target, Op op,
                        const MvCheckId& emptyId = mvid::qimOpsUpdateMapEmpty)
{
    mvAssert(source.hasPixels(), emptyId);
    mvAssert(target.sameSize(source), mvid::qimOpsUpdateMapTargetSize);
    qim_detail::forEachPixelPair(source, target, op);
    return op;
}

// op(source pixel, target pixel) with the target sized to the source; an operation may
// write one channel of the target pixel and leave the others.
template <typename S, typename T, typename Op>
Op qimMap(const QimImgT<S>& source, QimImgT<T>& target, Op op, const MvCheckId& emptyId = mvid::qimOpsMapEmpty)
{
    return qimUpdateMap(source, target, op, emptyId);
}

// What qimReduce(a, b) asks of its images; also for kernels that reduce the same pairs their own way.
template <typename A, typename B>
void qimCheckReducePair(const QimImgT<A>& a, const QimImgT<B>& b)
{
    mvAssert(a.hasPixels(), mvid::qimOpsReduceEmpty);
    mvAssert(a.width() == b.width(), mvid::qimOpsReduceWidths);
    mvAssert(a.height() == b.height(), mvid::qimOpsReduceHeights);
}

// sum = start, then op(sum, a pixel, b pixel) for every pixel; returns sum.
template <typename A, typename B, typename Op>
double qimReduce(const QimImgT<A>& a, const QimImgT<B>& b, double start, Op op)
{
    qimCheckReducePair(a, b);
    double sum = start;
    const A* pa = a.data();
    const B* pb = b.data();
    for (std::size_t i = 0, n = a.pixelCount(); i < n; ++i)
        op(sum, pa[i], pb[i]);
    return sum;
}

// What qimMap2(a, b) asks of its images; also for kernels that map the same pairs their own way.
template <typename A, typename B>
void qimCheckMap2Pair(const QimImgT<A>& a, const QimImgT<B>& b)
{
    mvAssert(a.hasPixels(), mvid::qimOpsMap2FirstEmpty);
    mvAssert(b.hasPixels(), mvid::qimOpsMap2SecondEmpty);
    mvAssert(a.width() == b.width(), mvid::qimOpsMap2Widths);
    mvAssert(a.height() == b.height(), mvid::qimOpsMap2Heights);
}

// target pixel = op(a pixel, b pixel); the target is sized to a and may be a or b.
template <typename A, typename B, typename T, typename Op>
Op qimMap2(const QimImgT<A>& a, const QimImgT<B>& b, QimImgT<T>& target, Op op)
{
    qimCheckMap2Pair(a, b);
    target.resize(a.width(), a.height());
    const A* pa = a.data();
    const B* pb = b.data();
    T* t = target.data();
    for (std::size_t i = 0, n = a.pixelCount(); i < n; ++i)
        t[i] = op(pa[i], pb[i]);
    return op;
}
