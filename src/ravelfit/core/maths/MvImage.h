#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A width x height grid of cells, row-major: cell (x, y) is cells[y * width + x]. The cell
// count is computed in 64 bits, so sides whose 32-bit product would wrap are never mistaken
// for a small or empty grid.
template <class T>
class MvImage {
public:
    MvImage(std::uint32_t width, std::uint32_t height) : MvImage(width, height, T()) {}

    MvImage(std::uint32_t width, std::uint32_t height, const T& initial) : width_(width), height_(height)
    {
        const std::uint64_t cellCount = std::uint64_t(width) * height;
        mvCheckInternal(cellCount != 0, mvid::imageEmpty);
        cells_.assign(static_cast<std::size_t>(cellCount), initial);
    }

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // No range check: the callers' loops stay within the grid.
    T& cell(std::uint32_t x, std::uint32_t y) { return cells_[index(x, y)]; }
    const T& cell(std::uint32_t x, std::uint32_t y) const { return cells_[index(x, y)]; }

private:
    std::size_t index(std::uint32_t x, std::uint32_t y) const { return std::size_t(y) * width_ + x; }

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<T> cells_;
};
