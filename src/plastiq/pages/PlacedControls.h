#pragma once
// Pages lay their controls out as a list of boxes computed from the layout unit: the same list
// creates the controls and, after a resize, moves them all in one batch.

#include "plastiq/pages/TrackbarMeasure.h"
#include "plastiq/view/QanWinBasic.h"

#include <windows.h>

#include <string>
#include <vector>

struct MorvanePlacedControl {
    int id;
    const wchar_t* className;
    DWORD style; // beyond WS_CHILD | WS_VISIBLE
    RECT box;
    std::wstring text;
};

RECT morvaneBoxAt(int x, int y, int width, int height);

// Creates every control in list order with the font; false at the first that cannot be made.
bool morvaneCreatePlacedControls(HWND parent, HINSTANCE instance, HFONT font,
                                 const std::vector<MorvanePlacedControl>& controls);
// Destroys the controls that exist; the list stays.
void morvaneDestroyPlacedControls(HWND parent, const std::vector<MorvanePlacedControl>& controls);
// Moves (and shows) every control to its box with one deferred positioning.
void morvaneMovePlacedControls(HWND parent, const std::vector<MorvanePlacedControl>& controls);

// The thumb length of the pages' trackbars: two thirds of their height.
int morvaneThumbLength(int trackbarHeight);
// Left edge of a label `labelWidth` wide centred under the tick at step / steps along a trackbar.
int morvaneTickLabelX(int trackbarX, int trackbarWidth, const MorvaneTrackbarParts& parts, int labelWidth, int step,
                      int steps);

// Hands a control's WM_COMMAND or WM_HSCROLL, decoded, to the page's onCommand or onHScroll;
// false for every other message.
template <class Page>
bool morvaneDispatchControlMessage(Page& page, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        const QanCommandArgs args = qanCommandArgs(wParam, lParam);
        page.onCommand(window, args.id, args.control, args.code);
        return true;
    }
    if (message == WM_HSCROLL) {
        const QanScrollArgs args = qanScrollArgs(wParam, lParam);
        page.onHScroll(window, args.control, args.code, args.position);
        return true;
    }
    return false;
}
