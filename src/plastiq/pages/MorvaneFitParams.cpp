/*
 * Packs the loaded photographs into the block a Likento run shares with its worker, and turns a
 * fit result into a saved face. Packing resets every field except the thread handle and skips
 * unloaded slots, so the packed indices close up. Each record points into the block's own image
 * copy, which must not move while the fitter reads it.
 */
#include "plastiq/pages/MorvaneFitParams.h"

#include <algorithm>
#include <iterator>

namespace {

template <size_t n>
QanBlock columnOf(const float (&values)[n])
{
    // A column: n rows, one column, filled in array order.
    QanBlock block(static_cast<uint32_t>(n), 1);
    std::copy(std::begin(values), std::end(values), block.data());
    return block;
}

} // namespace

void morvanePackFitParams(const MorvanePhotoSet& photos, MorvaneFitParams& params)
{
    // The worker's handle outlives the reset so that the worker can still be waited for and
    // closed.
    const HANDLE thread = params.thread;
    params = MorvaneFitParams{};
    params.thread = thread;
    for (size_t slot = 0; slot < photos.photos.size(); ++slot) {
        if (!photos.isLoaded(slot))
            continue;
        const size_t used = size_t(params.imageCount++);
        // Pixels of the block's own: the page may load or turn its photograph while the worker reads.
        QimRgbaImage& image = params.images[used] = photos.photos[slot].deepCopy();
        MvppImage& record = params.records[used];
        record.width = image.width();
        record.height = image.height();
        // Row stride in pixels, four bytes each.
        record.rowStride = image.widthStep() / 4;
        record.pixels = image.pixels();
        const LikentoPoints& points = photos.points[slot];
        // Points past the record's array length are dropped, and coordinates truncate toward zero.
        record.pointCount = int32_t(std::min(points.size(), std::size(record.pointX)));
        for (int i = 0; i < record.pointCount; ++i) {
            record.pointX[i] = int32_t(points[size_t(i)].x);
            record.pointY[i] = int32_t(points[size_t(i)].y);
        }
    }
}

QanSavedFace morvaneSavedFaceFromFit(const MvppFitResult& result)
{
    QanSavedFace face;
    face.geometryBasisId = int32_t(result.geometryBasisId);
    face.textureBasisId = int32_t(result.textureBasisId);
    // Block (0, 0) holds the symmetric shape, (0, 1) the asymmetric shape and (1, 0) the symmetric
    // colour; block (1, 1) keeps its default.
    face.coeffs.block(0, 0) = columnOf(result.symmetricShape);
    face.coeffs.block(0, 1) = columnOf(result.asymmetricShape);
    face.coeffs.block(1, 0) = columnOf(result.symmetricTexture);
    // The library owns its bytes and frees them with the next fit or its clean-up.
    if (result.jpegData != nullptr)
        face.detailJpeg.assign(result.jpegData, result.jpegData + result.jpegSize);
    return face;
}
