#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <cstddef>
#include <vector>

// A 2D affine map p -> linear * p + offset (linear row-major: m00, m01, m10, m11).
struct MvAffinePostC {
    MvMat2f linear;
    MvVec2f offset;

    MvVec2f apply(const MvVec2f& p) const;
    // Only the linear part: for direction vectors.
    MvVec2f applyLinear(const MvVec2f& v) const;
    // This map after `first`: (linear * first.linear, linear * first.offset + offset).
    MvAffinePostC after(const MvAffinePostC& first) const;
};

// A photograph with geometry in its own pixel coordinates: points (the fitter's landmark
// positions), direction vectors, and affine maps whose results are pixel coordinates of it.
struct QimMarkedImgC {
    QimImgT<QimRgbaT<unsigned char>> image;
    std::vector<MvVec2f> points;
    std::vector<MvVec2f> directions;
    std::vector<MvAffinePostC> maps;
};

// Point i of img.points in normalised coordinates of img.image; i must index a point.
MvVec2f qimPixelToNorm(const QimMarkedImgC& img, std::size_t i);

// Side of the square work raster cut out of each marked photograph.
inline constexpr unsigned qimWorkImageSide = 512;

// The work raster of a photograph region: the rectangle lo..hi (source pixel coordinates)
// resampled to 512 x 512, with the points, directions and maps carried to the raster's pixel
// coordinates, where a source position X lands at (X - lo) x 512 / (hi - lo) - 0.5.
QimMarkedImgC qimMakeWorkImage(const QimMarkedImgC& in, const MvVec2f& lo, const MvVec2f& hi);
