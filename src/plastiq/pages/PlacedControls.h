#pragma once
// The child controls of a page as a list of boxes: the layout fills the list, the page creates
// the controls from it once and moves them to a fresh list's boxes when its size changes.

#include <windows.h>

#include <string>
#include <vector>

struct MorvanePlacedControl {
    int id; // 0 for labels nobody addresses
    const wchar_t* className;
    DWORD style; // beyond WS_CHILD and WS_VISIBLE
    RECT box;
    std::wstring text;
};

RECT morvaneBoxAt(int x, int y, int width, int height);

// Creates the controls in list order with the font; the handles in that order, or empty when one
// could not be made (those made already are destroyed again).
std::vector<HWND> morvaneCreateControls(HWND parent, HINSTANCE instance, HFONT font,
                                        const std::vector<MorvanePlacedControl>& controls);
// Moves each control to its box in one deferred batch; the lists go in the same order.
void morvaneMoveControls(const std::vector<HWND>& handles, const std::vector<MorvanePlacedControl>& controls);
void morvaneDestroyControls(std::vector<HWND>& handles);
