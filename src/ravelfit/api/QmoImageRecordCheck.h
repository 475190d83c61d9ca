#pragma once
// Checks of the caller's photograph records made before a pixel is read or a fit starts: a
// record whose pixels cannot exist, or whose points cannot place a face, is refused with the
// library exception naming the photograph, never by a check deep inside the fit.

#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/model/MvBootPoints.h"

#include <cstdint>
#include <vector>

// The program loads no photograph of more than 2 GiB of pixels, so a larger one, or rows whose
// stride reaches past that, cannot be a photograph. Both sides must be positive (a side of 0 is
// the caller's "no pixels", refused before).
void qmoCheckImageSize(const MvppImage& record, std::int32_t index);

// Every point on the photograph and within 2^24 pixels of its corner, at least three distinct
// points, not all on one line. A box of points off the photograph costs its whole area in the
// resampling, and positions beyond 2^24 merge as floats; points on a line give the box no width
// or no height, or the camera no plane to place the face in.
void qmoCheckUserPoints(const std::vector<MvUserPoint>& points, const MvppImage& record, std::int32_t index);
