#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"

// A per-axis map y = scale x + offset that takes a source box onto a target box (each given
// by its minimum and maximum per axis as a 2 x 2: row = axis, column 0 minimum, column 1
// maximum). A box without extent on an axis is an internal error.
struct MvAffineCompPostC {
    MvAffineCompPostC(const MvMat2f& source, const MvMat2f& target);

    MvVec2f apply(const MvVec2f& p) const
    {
        return MvVec2f(scale.m[0] * p.m[0] + offset.m[0], scale.m[1] * p.m[1] + offset.m[1]);
    }

    MvVec2f scale;
    MvVec2f offset;
};

// Clip coordinates (x, y in -1..1, y upward) onto the unit image square with y downward.
MvAffineCompPostC mvClipToUnitSquare();
