#pragma once

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/image/QimRgba.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// Tags of QimImgT's fixed-shape constructors and resizes.

// The 256 x 256 texture raster of the fit, for 4-byte scalar pixels. Its sides are constants,
// so it is sized without the side check.
struct QimTexture256Tag {};
inline constexpr QimTexture256Tag qimTexture256{};
// Three rows of one width: the blur's ring of filtered rows (RGBA-float pixels).
struct QimThreeRowsTag {};
inline constexpr QimThreeRowsTag qimThreeRows{};
// One column of n pixels: a line of 16-bit RGBA accumulators for box filtering.
struct QimOneColumnTag {};
inline constexpr QimOneColumnTag qimOneColumn{};

// The library's image: width x height pixels, row-major, row 0 at the top, rows packed
// without gaps. A plain value: copies are deep and nothing is shared.
// Invariant: empty (0 x 0, no pixels) or both sides >= 1 and exactly width x height pixels.
template <typename T>
class QimImgT {
public:
    using Pixel = T;

    static constexpr unsigned textureSide = 256;

    QimImgT() = default;
    QimImgT(unsigned width, unsigned height) { resize(width, height); }
    QimImgT(unsigned width, unsigned height, const T& fill) { resize(width, height, fill); }
    explicit QimImgT(QimTexture256Tag) { resize(qimTexture256); }
    // width x 3; only the width is checked.
    QimImgT(QimThreeRowsTag, unsigned width)
    {
        static_assert(std::is_same_v<T, QimRgbaT<float>>, "the row ring holds RGBA-float pixels");
        setSides(width, 3);
    }
    QimImgT(QimOneColumnTag, unsigned n) { resize(qimOneColumn, n); }

    // Keeps the leading pixels in their linear order (rows are not re-laid out); added
    // pixels are value-initialised: 0 for scalars, (0, 0, 0, 0) for RGBA pixels.
    void resize(unsigned width, unsigned height) { setSides(width, height); }

    // As resize, the added pixels taking the value fill.
    void resize(unsigned width, unsigned height, const T& fill)
    {
        mvAssert(sidesValid(width, height), mvid::qimImgResizeFill);
        pixels_.resize(std::size_t(width) * height, fill);
        width_ = width;
        height_ = height;
    }

    void resize(QimTexture256Tag)
    {
        static_assert(std::is_arithmetic_v<T> && sizeof(T) == 4, "the texture raster holds 4-byte scalars");
        pixels_.resize(std::size_t(textureSide) * textureSide);
        width_ = textureSide;
        height_ = textureSide;
    }

    // 1 x n; only n is checked.
    void resize(QimOneColumnTag, unsigned n)
    {
        static_assert(std::is_same_v<T, QimRgbaT<unsigned short>>, "the column holds 16-bit RGBA accumulators");
        setSides(1, n);
    }

    void clear()
    {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
    }

    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    std::size_t pixelCount() const { return pixels_.size(); }
    bool hasPixels() const { return !pixels_.empty(); }
    bool sameSize(unsigned width, unsigned height) const { return width_ == width && height_ == height; }
    template <typename U>
    bool sameSize(const QimImgT<U>& other) const
    {
        return sameSize(other.width(), other.height());
    }

    T* data() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const T* data() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // No range check: the caller keeps row < height.
    T* rowPtr(unsigned row) { return pixels_.data() + std::size_t(row) * width_; }
    const T* rowPtr(unsigned row) const { return pixels_.data() + std::size_t(row) * width_; }
    T& at(unsigned column, unsigned row) { return rowPtr(row)[column]; }
    const T& at(unsigned column, unsigned row) const { return rowPtr(row)[column]; }
    std::size_t rowBytes() const { return std::size_t(width_) * sizeof(T); }

    // Pixels in row order; a row ends where the next begins.
    T* begin() { return pixels_.data(); }
    T* end() { return pixels_.data() + pixels_.size(); }
    const T* begin() const { return pixels_.data(); }
    const T* end() const { return pixels_.data() + pixels_.size(); }

private:
    void setSides(unsigned width, unsigned height)
    {
        mvAssert(sidesValid(width, height), mvid::qimImgResize);
        pixels_.resize(std::size_t(width) * height);
        width_ = width;
        height_ = height;
    }

    // Sides are taken as signed 32-bit values: 0 and anything above 2^31 - 1 fail.
    static bool sidesValid(unsigned width, unsigned height) { return int32_t(width) >= 1 && int32_t(height) >= 1; }

    unsigned width_ = 0;
    unsigned height_ = 0;
    std::vector<T> pixels_;
};
