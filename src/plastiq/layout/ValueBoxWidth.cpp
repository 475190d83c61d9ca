/*
 * Widens a value box's layout width to fit the wider text of its range's two ends as the box would
 * show them.
 */
#include "plastiq/layout/ValueBoxWidth.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/TrackbarScale.h"

#include <algorithm>
#include <cstdlib>

int morvaneValueBoxWidth(HWND window, HFONT font, int layoutWidth, const MorvaneValueRange& range)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    const int widest = std::max(morvaneTextWidth(window, font, morvaneValueText(range.format, range.low)),
                                morvaneTextWidth(window, font, morvaneValueText(range.format, range.high)));
    // lfHeight may be negative, so its absolute value is the margin added.
    return std::max(layoutWidth, widest + std::abs(static_cast<int>(description.lfHeight)));
}
