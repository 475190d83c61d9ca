/*
 * Creates, moves and destroys a page's controls from one list of boxes, and places tick labels
 * under a trackbar from its measured parts. Moving and destroying find each control by its id with
 * GetDlgItem, so they act on what creation made from the same list.
 */
#include "plastiq/layout/PlacedControls.h"

#include "plastiq/layout/PageFonts.h"
#include "platform/win/ScopedDeferredMoves.h"

#include <commctrl.h>

RECT morvaneBoxAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

bool morvaneCreatePlacedControls(HWND parent, HINSTANCE instance, HFONT font,
                                 const std::vector<MorvanePlacedControl>& controls, HFONT smallFont)
{
    for (const MorvanePlacedControl& item : controls) {
        HWND created =
            CreateWindowExW(0, item.className, item.text.c_str(), WS_CHILD | WS_VISIBLE | item.style, item.box.left,
                            item.box.top, item.box.right - item.box.left, item.box.bottom - item.box.top, parent,
                            morvaneControlId(item.id), instance, nullptr);
        if (created == nullptr)
            return false;
        // A control marked small falls back to the main font when no small font was given.
        const HFONT itsFont = item.smallFont && smallFont != nullptr ? smallFont : font;
        SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(itsFont), TRUE);
    }
    return true;
}

void morvaneDestroyPlacedControls(HWND parent, std::vector<MorvanePlacedControl>& controls)
{
    for (const MorvanePlacedControl& item : controls)
        if (HWND child = GetDlgItem(parent, item.id))
            DestroyWindow(child);
    controls.clear();
}

void morvaneMovePlacedControls(HWND parent, const std::vector<MorvanePlacedControl>& controls)
{
    ScopedDeferredMoves moves(static_cast<int>(controls.size()));
    for (const MorvanePlacedControl& item : controls)
        moves.move(GetDlgItem(parent, item.id), item.box, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
}

int morvaneThumbLength(int trackbarHeight)
{
    return 2 * trackbarHeight / 3;
}

int morvaneTickLabelX(int trackbarX, int trackbarWidth, const MorvaneTrackbarParts& parts, int labelWidth, int step,
                      int steps)
{
    const int channelStart = parts.channel.left;
    const int thumbHalf = (parts.thumb.right - parts.thumb.left) / 2;
    // The thumb centre travels this far, with the channel inset taken at both ends. Example: width
    // 200, channel.left 8 and a 10-wide thumb give 200 - 16 - 10 = 174, so step 1 of 2 centres the
    // label at trackbarX + 8 + 5 + 87; steps must not be 0.
    const int length = trackbarWidth - 2 * channelStart - 2 * thumbHalf;
    return trackbarX + channelStart + thumbHalf - labelWidth / 2 + length * step / steps;
}
