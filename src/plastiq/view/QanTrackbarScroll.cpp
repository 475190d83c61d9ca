/*
 * Turns a trackbar's scroll code into the position it leads to, and moves the thumb itself only
 * for the two range-end codes.
 */
#include "plastiq/view/QanTrackbarScroll.h"

#include "plastiq/view/QanTrackbarPos.h"
#include <commctrl.h>

std::optional<int> qanTrackbarScrollPosition(HWND trackbar, int code, int carriedPosition)
{
    int position = carriedPosition;
    switch (code) {
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
        return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
        return carriedPosition;
    case TB_TOP:
        position = static_cast<int>(SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0));
        break;
    case TB_BOTTOM:
        position = static_cast<int>(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0));
        break;
    default:
        return std::nullopt;
    }
    // Only the top and bottom codes reach here; the other handled codes return before it.
    qanSetTrackbarPos(trackbar, position);
    return position;
}
