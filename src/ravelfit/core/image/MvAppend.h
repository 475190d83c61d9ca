#pragma once

#include <cstddef>
#include <vector>

// Appends the elements of src to dst in order. src may be dst itself: the count is taken
// once, so the list ends up doubled instead of growing for ever.
template <typename T>
void mvAppend(std::vector<T>& dst, const std::vector<T>& src)
{
    const std::size_t count = src.size();
    // Reserving first keeps src's elements in place when src is dst.
    dst.reserve(dst.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        dst.push_back(src[i]);
}
