/*
 * Implements the affine-map arithmetic and the cut of a marked photograph into its work raster.
 * qimMakeWorkImage resamples the region, then builds one scale-and-shift map from source pixels to
 * raster pixels and carries every point, direction and map through it, so all geometry ends in the
 * raster's own pixel coordinates.
 */
#include "ravelfit/core/image/QimMarkedImg.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimResample.h"

MvVec2f MvAffinePostC::applyLinear(const MvVec2f& v) const
{
    return MvVec2f(linear(0, 0) * v[0] + linear(0, 1) * v[1], linear(1, 0) * v[0] + linear(1, 1) * v[1]);
}

MvVec2f MvAffinePostC::apply(const MvVec2f& p) const
{
    const MvVec2f moved = applyLinear(p);
    return MvVec2f(moved[0] + offset[0], moved[1] + offset[1]);
}

MvAffinePostC MvAffinePostC::after(const MvAffinePostC& first) const
{
    MvAffinePostC composed;
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 2; ++c)
            composed.linear(r, c) = linear(r, 0) * first.linear(0, c) + linear(r, 1) * first.linear(1, c);
    // The composed offset is where this map sends first's image of the origin, which is
    // first.offset.
    composed.offset = apply(first.offset);
    return composed;
}

MvVec2f qimPixelToNorm(const QimMarkedImgC& img, std::size_t i)
{
    mvCheckInternal(i < img.points.size(), mvid::qimPointToNormIndex);
    return qimPixelToNorm(img.image, img.points[i][0], img.points[i][1]);
}

QimMarkedImgC qimMakeWorkImage(const QimMarkedImgC& in, const MvVec2f& lo, const MvVec2f& hi)
{
    QimMarkedImgC out;
    qimResampleRegion(out.image, qimWorkImageSide, qimWorkImageSide, in.image, lo[0], lo[1], hi[0], hi[1]);

    // qimResampleRegion has already asserted lo < hi on both axes, so these divisors are positive.
    const float sx = float(qimWorkImageSide) / (hi[0] - lo[0]);
    const float sy = float(qimWorkImageSide) / (hi[1] - lo[1]);
    MvAffinePostC toRaster;
    toRaster.linear = MvMat2f(sx, 0.0f, 0.0f, sy);
    // The -0.5 moves from edge to centre coordinates. Example: lo = 100, hi = 356 gives sx = 2, so
    // source x 100 lands at -0.5, the raster's left edge, and 356 at 511.5, its right edge.
    toRaster.offset = MvVec2f(-lo[0] * sx - 0.5f, -lo[1] * sy - 0.5f);

    out.points.reserve(in.points.size());
    for (const MvVec2f& p : in.points)
        out.points.push_back(toRaster.apply(p));
    out.directions.reserve(in.directions.size());
    for (const MvVec2f& v : in.directions)
        out.directions.push_back(toRaster.applyLinear(v));
    out.maps.reserve(in.maps.size());
    // Maps are composed rather than applied: each map's results are source pixels, so toRaster has
    // to follow it.
    for (const MvAffinePostC& m : in.maps)
        out.maps.push_back(toRaster.after(m));
    return out;
}
