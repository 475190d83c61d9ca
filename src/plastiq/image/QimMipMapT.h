#pragma once
// A chain of texture levels: level 0 the full image, each next level half the size
// of the one before. The 3D view builds it; the surface renderer uploads it.

#include "plastiq/util/InternalError.h"
#include "plastiq/image/QimImgT.h"

#include <vector>

template <typename T>
class QimMipMapT {
public:
    std::vector<QimImgT<T>> levels;

    // Size of level 0; 0 (after an internal error) when there is no level.
    int width() const
    {
        return internalCheck(!levels.empty(), internal_error_ids::mipMapWidthNoLevel) ? levels.front().width() : 0;
    }
    int height() const
    {
        return internalCheck(!levels.empty(), internal_error_ids::mipMapHeightNoLevel) ? levels.front().height() : 0;
    }
};
