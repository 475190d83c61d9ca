/*
 * Builds per-axis linear maps between two boxes, and the fixed map from clip coordinates to the
 * unit image square with y flipped.
 */
#include "ravelfit/render/MvAffineCompPostC.h"

#include "ravelfit/core/diagnostics/MvException.h"

MvAffineCompPostC::MvAffineCompPostC(const MvMat2f& source, const MvMat2f& target)
{
    float extents = 1.0f;
    for (unsigned axis = 0; axis < 2; ++axis) {
        const float sourceExtent = source(axis, 1) - source(axis, 0);
        const float targetExtent = target(axis, 1) - target(axis, 0);
        extents *= sourceExtent * targetExtent;
        scale.m[axis] = targetExtent / sourceExtent;
        offset.m[axis] = target(axis, 0) - scale.m[axis] * source(axis, 0);
    }
    // A zero extent on either axis of either box makes the product zero.
    mvCheckInternal(extents != 0.0f, mvid::affineCompBoxes);
}

MvAffineCompPostC mvClipToUnitSquare()
{
    const MvMat2f clip(-1.0f, 1.0f, -1.0f, 1.0f);
    const MvMat2f unitDown(0.0f, 1.0f, 1.0f, 0.0f);
    // For x the map gives scale 0.5 and offset 0.5. For y the target runs from 1 to 0, which gives
    // scale -0.5 and offset 0.5, so clip y = 1 lands at 0, the top.
    return MvAffineCompPostC(clip, unitDown);
}
