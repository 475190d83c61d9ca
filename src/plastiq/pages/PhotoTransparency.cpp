/*
 * Maps the photograph's opacity to a trackbar position and back, through transparency (one minus
 * opacity) on a 0 to 100 scale.
 */
#include "plastiq/pages/PhotoTransparency.h"

#include "plastiq/layout/TrackbarScale.h"

namespace {

constexpr MorvaneTrackbarScale transparencyScale{100.0, 0, 100};

} // namespace

int morvaneTransparencyPosition(double opacity)
{
    return morvanePositionOfValue(1.0 - opacity, transparencyScale);
}

float morvaneOpacityAtTransparency(int position)
{
    return static_cast<float>(1.0 - morvaneValueOfPosition(position, transparencyScale));
}
