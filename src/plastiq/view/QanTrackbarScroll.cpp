#include "plastiq/view/QanTrackbarScroll.h"

#include <commctrl.h>

std::optional<int> qanTrackbarScrollPosition(HWND trackbar, int code, int carriedPosition) {
    switch (code) {
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
        return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
        return carriedPosition;
    case TB_TOP: {
        const int minimum = static_cast<int>(SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0));
        SendMessageW(trackbar, TBM_SETPOS, TRUE, minimum);
        return minimum;
    }
    case TB_BOTTOM: {
        const int maximum = static_cast<int>(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0));
        SendMessageW(trackbar, TBM_SETPOS, TRUE, maximum);
        return maximum;
    }
    default:
        return std::nullopt;
    }
}
