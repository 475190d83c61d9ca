#pragma once
// Pages lay their controls out as a list of boxes computed from the layout unit: the same list
// creates the controls and, after a resize, moves them all in one batch.

#include "plastiq/layout/TrackbarMeasure.h"

#include <windows.h>

#include <string>
#include <vector>

struct MorvanePlacedControl {
    int id;
    const wchar_t* className;
    DWORD style; // beyond WS_CHILD | WS_VISIBLE
    RECT box;
    std::wstring text;
    bool smallFont = false; // takes the small font where the list is made with one
};

RECT morvaneBoxAt(int x, int y, int width, int height);

// Creates every control in list order with the font, or the small font for those marked so;
// false at the first that cannot be made.
bool morvaneCreatePlacedControls(HWND parent, HINSTANCE instance, HFONT font,
                                 const std::vector<MorvanePlacedControl>& controls, HFONT smallFont = nullptr);
// Destroys the controls that exist and empties the list.
void morvaneDestroyPlacedControls(HWND parent, std::vector<MorvanePlacedControl>& controls);
// Moves (and shows) every control to its box with one deferred positioning.
void morvaneMovePlacedControls(HWND parent, const std::vector<MorvanePlacedControl>& controls);

// The thumb length of the pages' trackbars: two thirds of their height.
int morvaneThumbLength(int trackbarHeight);
// Left edge of a label `labelWidth` wide centred under the tick at step / steps along a trackbar.
int morvaneTickLabelX(int trackbarX, int trackbarWidth, const MorvaneTrackbarParts& parts, int labelWidth, int step,
                      int steps);
