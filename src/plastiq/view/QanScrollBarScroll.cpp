/*
 * Reads the bar's whole state, moves its position by the scroll code, clamps it, and writes only
 * the position back, redrawing the bar.
 */
#include "plastiq/view/QanScrollBarScroll.h"

#include <algorithm>

std::optional<int> qanScrollVerticalBar(HWND window, int code)
{
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    GetScrollInfo(window, SB_VERT, &scroll);
    const int page = std::max(static_cast<int>(scroll.nPage), 1);
    // Example: a range of 0..99 with a page of 10 gives last 90, the top of the final full page.
    const int last = scroll.nMax - static_cast<int>(scroll.nPage) + 1;

    int position = scroll.nPos;
    switch (code) {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = scroll.nTrackPos;
        break;
    case SB_TOP:
        position = scroll.nMin;
        break;
    case SB_BOTTOM:
        position = last;
        break;
    default:
        return std::nullopt;
    }
    // The upper bound is at least 0, so a page larger than the range still clamps to 0.
    position = std::clamp(position, 0, std::max(last, 0));

    scroll.fMask = SIF_POS;
    scroll.nPos = position;
    SetScrollInfo(window, SB_VERT, &scroll, TRUE);
    return position;
}
