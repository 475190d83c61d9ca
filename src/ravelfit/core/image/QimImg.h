#pragma once

#include "ravelfit/core/MvAssert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The library's image: width x height pixels, row-major, row 0 at the top, rows packed
// without gaps. A plain value: copies are deep and nothing is shared.
// Invariant: empty (0 x 0, no pixels) or both sides >= 1 and exactly width x height pixels.
template <typename T>
class QimImgT {
public:
    using Pixel = T;

    QimImgT() = default;
    QimImgT(unsigned width, unsigned height) { resize(width, height); }
    QimImgT(unsigned width, unsigned height, const T& fill) { resize(width, height, fill); }

    // Keeps the leading pixels in their linear order (rows are not re-laid out); added
    // pixels are value-initialised: 0 for scalars, (0, 0, 0, 0) for RGBA pixels.
    void resize(unsigned width, unsigned height)
    {
        mvAssert(sidesValid(width, height), mvid::qimImgResize);
        pixels_.resize(std::size_t(width) * height);
        width_ = width;
        height_ = height;
    }

    // As resize, the added pixels taking the value fill.
    void resize(unsigned width, unsigned height, const T& fill)
    {
        mvAssert(sidesValid(width, height), mvid::qimImgResizeFill);
        pixels_.resize(std::size_t(width) * height, fill);
        width_ = width;
        height_ = height;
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
    bool sameSize(const QimImgT<U>& other) const { return sameSize(other.width(), other.height()); }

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
    // Sides are taken as signed 32-bit values: 0 and anything above 2^31 - 1 fail.
    static bool sidesValid(unsigned width, unsigned height)
    {
        return int32_t(width) >= 1 && int32_t(height) >= 1;
    }

    unsigned width_ = 0;
    unsigned height_ = 0;
    std::vector<T> pixels_;
};
