/*
 * Packs the loaded photographs into a fitter input. Unloaded slots are skipped, so the packed
 * indices close up: with slot 1 empty, slot 2 becomes index 1. Each record points into the input's
 * own copy of its image.
 */
#include "plastiq/pages/MorvaneFitInput.h"

#include <algorithm>
#include <iterator>

void morvanePackFitInput(const MorvanePhotoSet& photos, MorvaneFitInput& input)
{
    // Clears the count and records of any earlier packing before counting up again.
    input = MorvaneFitInput{};
    for (size_t slot = 0; slot < photos.photos.size(); ++slot) {
        if (!photos.isLoaded(slot))
            continue;
        const size_t used = size_t(input.imageCount++);
        // Pixels of the input's own: the page may load or turn its photograph while the worker reads.
        QimRgbaImage& image = input.images[used] = photos.photos[slot].deepCopy();
        MvppImage& record = input.records[used];
        record.width = image.width();
        record.height = image.height();
        // Row stride in pixels, four bytes each.
        record.rowStride = image.widthStep() / 4;
        record.pixels = image.pixels();
        const LikentoPoints& points = photos.points[slot];
        // Points past the record's array length are dropped; the int32_t conversion truncates each
        // coordinate toward zero.
        record.pointCount = int32_t(std::min(points.size(), std::size(record.pointX)));
        for (int i = 0; i < record.pointCount; ++i) {
            record.pointX[i] = int32_t(points[size_t(i)].x);
            record.pointY[i] = int32_t(points[size_t(i)].y);
        }
    }
}
