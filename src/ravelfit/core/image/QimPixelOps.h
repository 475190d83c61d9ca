#pragma once
// Per-pixel image operations: fills, copies, conversions, channel access, fixed-point
// sums, table lookup and the face-region crop. Fixed-point images hold integers in units
// of 2^-15.

#include "ravelfit/core/image/QimImgOps.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/core/maths/MvVectorIsa.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>

// Every pixel becomes value; returns the value.
template <typename T>
T qimFill(QimImgT<T>& img, const T& value)
{
    qimMapInPlace(img, [&value](T& p) { p = value; });
    return value;
}

// Every pixel becomes 0; for the 4-byte pixel types.
template <typename T>
void qimFill(QimImgT<T>& img)
{
    static_assert(sizeof(T) == 4, "the zero fill is made for 4-byte pixels");
    qimFill(img, T{});
}

// Every pixel of a 16-bit accumulator image becomes value. An empty image is no error here:
// nothing is filled. Returns the number of pixels filled.
inline std::size_t qimFillAccumulator(QimImgT<QimRgbaT<unsigned short>>& img, const QimRgbaT<unsigned short>& value)
{
    for (QimRgbaT<unsigned short>& p : img)
        p = value;
    return img.pixelCount();
}

// 9 / 2^16, exact in float and double.
constexpr double qimNinePer65536()
{
    return 9.0 / 65536.0;
}

// target = source, size and pixels, copied as one block.
template <typename T>
void qimCopy(const QimImgT<T>& source, QimImgT<T>& target)
{
    mvAssert(source.hasPixels(), mvid::qimOpsCopyEmpty);
    mvAssert(source.width() != 0 && source.height() != 0, mvid::qimOpsCopySides);
    if (&source == &target)
        return;
    target.resize(source.width(), source.height());
    std::memcpy(target.data(), source.data(), source.pixelCount() * sizeof(T));
}

// The left half of the face region of a 256 x 256 texture: columns 32..127 of rows
// 39..229, into a 96 x 191 target. Texture-morph planes are stored cropped to it.
inline constexpr unsigned qimCropColumn = 32;
inline constexpr unsigned qimCropRow = 39;
inline constexpr unsigned qimCropWidth = 96;
inline constexpr unsigned qimCropHeight = 191;

template <typename T>
void qimCrop(const QimImgT<T>& source, QimImgT<T>& target)
{
    static_assert(sizeof(T) == 1, "the crop is made for byte planes");
    mvAssert(source.hasPixels(), mvid::qimOpsCropEmpty);
    mvAssert(source.width() >= qimCropColumn + qimCropWidth && source.height() >= qimCropRow + qimCropHeight,
             mvid::qimOpsCropTooSmall);
    target.resize(qimCropWidth, qimCropHeight);
    for (unsigned r = 0; r < qimCropHeight; ++r)
        std::memcpy(target.rowPtr(r), source.rowPtr(qimCropRow + r) + qimCropColumn, qimCropWidth);
}

// target += source x 2^-15; the target must already have the source's size.
void qimAccumulateFixed(const QimImgT<int>& source, QimImgT<float>& target);

// target = a x 2^-15 + b, and the same with the operands the other way round.
void qimSumFixedFloat(const QimImgT<int>& a, const QimImgT<float>& b, QimImgT<float>& target);
void qimSumFixedFloat(const QimImgT<float>& a, const QimImgT<int>& b, QimImgT<float>& target);

// Writes channel `channel` (0 R .. 3 A) of every target pixel: the source value clamped to
// [0, 254.999], linearly interpolated in the table. The other channels are not touched.
void qimLutToChannel(const QimImgT<float>& source, QimImgT<QimRgbaT<float>>& target, unsigned channel,
                     const std::array<float, 256>& table);

// target = (table(R), table(G), table(B), 255) with each colour base[k] + deltas[0][k] x 2^-15
// + deltas[1][k] x 2^-15 ... added in that order, looked up as qimLutToChannel does: the same
// floats as qimSumFixedFloat per delta and qimLutToChannel per channel, in one pass over the
// target instead of a pass per channel and per delta. Each delta plane is checked against its
// base plane as qimSumFixedFloat checks them. Every variant (isa) gives the same bits.
void qimLutFixedSumsToRgb(const std::array<QimImgT<float>, 3>& base,
                          std::initializer_list<const std::array<QimImgT<int>, 3>*> deltas,
                          const std::array<float, 256>& table, QimImgT<QimRgbaT<float>>& target,
                          MvVectorIsa isa = mvBestVectorIsa());

// Columns column..column + width - 1 of rows row..row + height - 1.
struct QimPixelWindow {
    unsigned column, row, width, height;
};
// qimSumFixedFloat (fixed-point first) within the window alone, bit for bit, into a target of
// a's size (resized if it is not): the target's pixels beyond the window keep what they held.
void qimSumFixedFloatWithin(const QimImgT<int>& a, const QimImgT<float>& b, const QimPixelWindow& window,
                            QimImgT<float>& target);
// qimLutFixedSumsToRgb of the window's pixels alone, bit for bit, into a target of the base's
// size (an assertion failure otherwise, or for a window beyond it); the other pixels keep what
// they hold.
void qimLutFixedSumsToRgbWithin(const std::array<QimImgT<float>, 3>& base,
                                std::initializer_list<const std::array<QimImgT<int>, 3>*> deltas,
                                const std::array<float, 256>& table, const QimPixelWindow& window,
                                QimImgT<QimRgbaT<float>>& target, MvVectorIsa isa = mvBestVectorIsa());

// target = byte `channel` (0 R .. 3 A) of every source pixel, as a float.
void qimExtractChannel(const QimImgT<QimRgbaT<unsigned char>>& source, QimImgT<float>& target, unsigned channel);
QimImgT<float> qimExtractChannel(const QimImgT<QimRgbaT<unsigned char>>& source, unsigned channel);

// Byte `channel` (0 R .. 3 A) of every target pixel = the source value; the other bytes stay.
// The returning form starts from a (0, 0, 0, 0) image.
void qimSetChannel(const QimImgT<unsigned char>& source, QimImgT<QimRgbaT<unsigned char>>& target, unsigned channel);
QimImgT<QimRgbaT<unsigned char>> qimSetChannel(const QimImgT<unsigned char>& source, unsigned channel);

// Signed colour bytes shifted to 0..255 (R, G, B each + 128); the target's alpha is not written.
void qimSignedToUnsigned(const QimImgT<QimRgbaT<signed char>>& source, QimImgT<QimRgbaT<unsigned char>>& target);

// Bytes to floats exactly; floats to bytes rounding half up without clamping.
void qimConvert(const QimImgT<QimRgbaT<unsigned char>>& source, QimImgT<QimRgbaT<float>>& target);
void qimConvert(const QimImgT<QimRgbaT<float>>& source, QimImgT<QimRgbaT<unsigned char>>& target);
QimImgT<QimRgbaT<float>> qimConvert(const QimImgT<QimRgbaT<unsigned char>>& source);
QimImgT<QimRgbaT<unsigned char>> qimConvert(const QimImgT<QimRgbaT<float>>& source);
