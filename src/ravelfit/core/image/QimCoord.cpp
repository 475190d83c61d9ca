/*
 * Maps points between pixel positions and normalised [-1, 1] coordinates, flipping y so rows run
 * downward while normalised y runs upward; the unit form places the same points in [0, 1].
 */
#include "ravelfit/core/image/QimCoord.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

MvVec2f qimNormToPixel(unsigned width, unsigned height, float x, float y)
{
    mvAssert(width != 0, mvid::qimNormToPixelWidth);
    mvAssert(height != 0, mvid::qimNormToPixelHeight);
    // For width 4, x = -1 gives -0.5, the left edge of pixel 0, and x = 1 gives 3.5, the right
    // edge of pixel 3.
    return MvVec2f((x + 1.0f) * float(width) * 0.5f - 0.5f, (1.0f - y) * float(height) * 0.5f - 0.5f);
}

MvVec2f qimPixelToNorm(unsigned width, unsigned height, float px, float py)
{
    mvAssert(width != 0, mvid::qimPixelToNormWidth);
    mvAssert(height != 0, mvid::qimPixelToNormHeight);
    return MvVec2f((px + 0.5f) * 2.0f / float(width) - 1.0f, 1.0f - (py + 0.5f) * 2.0f / float(height));
}

MvVec2f qimPixelToUnit(unsigned width, unsigned height, float px, float py)
{
    return MvVec2f((px + 0.5f) / float(width), 1.0f - (py + 0.5f) / float(height));
}
