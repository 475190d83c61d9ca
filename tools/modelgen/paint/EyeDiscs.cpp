/*
 * Scales a layout of any side onto the anatomy's texture grid to find the eye strip and, inside
 * it, each eye's disc; inEyeDisc checks the strip first.
 */
#include "EyeDiscs.h"

#include "modelgen/shape/Anatomy.h"

#include <cmath>

namespace modelgen {

bool inEyeStrip(int y, int side)
{
    return (y + 0.5) * anatomy::textureSide / side < anatomy::skinRowTop;
}

bool inEyeDisc(int x, int y, int side, double& du, double& dv)
{
    if (!inEyeStrip(y, side))
        return false;
    const double scale = static_cast<double>(anatomy::textureSide) / side;
    const double cx = (x + 0.5) * scale, cy = (y + 0.5) * scale;
    const double right = anatomy::eyeDiscRightColumn;
    const double left = anatomy::textureSide - right;
    // The texel belongs to the nearer disc centre; the left centre mirrors the right across the
    // layout.
    const double centre = std::abs(cx - right) < std::abs(cx - left) ? right : left;
    du = (cx - centre) / anatomy::eyeDiscRadius;
    // Rows grow downwards, so the sign flips to make dv point up.
    dv = (anatomy::eyeDiscRow - cy) / anatomy::eyeDiscRadius;
    if (centre == left)
        du = -du;
    return du * du + dv * dv <= 1.0;
}

} // namespace modelgen
