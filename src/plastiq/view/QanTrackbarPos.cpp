#include "plastiq/view/QanTrackbarPos.h"

#include <commctrl.h>

void qanSetTrackbarPos(HWND trackbar, int position)
{
    if (SendMessageW(trackbar, TBM_GETPOS, 0, 0) == position)
        return;
    // Wine's trackbar works out where its thumb lies only when the position is set with a redraw,
    // Windows' own when it paints. The redraw repaints only the thumb's old and new places and
    // can leave a sliver of the old thumb on the channel: the whole trackbar is painted again.
    SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    InvalidateRect(trackbar, nullptr, TRUE);
}
