#pragma once
// The strip at the top of the skin layout holds a disc for each eye, which shows the eyeball's front; the rest of
// the strip is unused.

namespace modelgen {

// Whether row y of a layout of `side` texels lies in the strip that holds the eyes' discs.
bool inEyeStrip(int y, int side);

// Whether a texel of the strip lies in an eye's disc, and its offsets from the pupil (eyeball radii, dv upwards);
// the left eye's disc mirrors the right's.
bool inEyeDisc(int x, int y, int side, double& du, double& dv);

} // namespace modelgen
