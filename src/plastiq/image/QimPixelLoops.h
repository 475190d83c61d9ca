#pragma once
// The per-pixel loop shared by the image operations (not part of the API).

#include "plastiq/util/InternalError.h"
#include "plastiq/image/QimImgT.h"

namespace plastiq::image::detail {

// The ids of the four checks on a pair of images: each allocated, equal width, height.
struct ImagePairChecks {
    InternalErrorId firstAllocated;
    InternalErrorId secondAllocated;
    InternalErrorId width;
    InternalErrorId height;
};

// Reports every failed check of the pair; true when all hold.
inline bool checkImagePair(const QimImgBaseC& first, const QimImgBaseC& second, const ImagePairChecks& ids)
{
    const bool firstOk = internalCheck(first.allocated(), ids.firstAllocated);
    const bool secondOk = internalCheck(second.allocated(), ids.secondAllocated);
    const bool widthOk = internalCheck(first.width() == second.width(), ids.width);
    const bool heightOk = internalCheck(first.height() == second.height(), ids.height);
    return firstOk && secondOk && widthOk && heightOk;
}

// Calls visit(source pixel, target pixel) for every pixel of two images of one size,
// making the target writable once per row. The source is held through a copy, so
// source and target may be one image: the visit then reads the pixels as they were.
template <typename S, typename D, typename Visit>
void zipPixels(const QimImgT<S>& source, QimImgT<D>& target, Visit visit)
{
    const QimImgT<S> in = source;
    for (int y = 0; y < in.height(); ++y) {
        const S* from = in.row(y);
        D* out = target.writableRow(y);
        for (int x = 0; x < in.width(); ++x)
            visit(from[x], out[x]);
    }
}

} // namespace plastiq::image::detail
