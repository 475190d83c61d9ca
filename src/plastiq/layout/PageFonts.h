#pragma once
// Fonts and measures the editing pages share.

#include <windows.h>

#include <string>

// The character set of every font of the pages: the user-interface character set, which the
// program hands over at start-up; 0 until then.
BYTE morvanePageCharSet();
void morvaneSetPageCharSet(BYTE charSet);

// "Arial", weight 400, the given height and the user-interface character set; null on failure.
HFONT morvaneCreatePageFont(int height);

// Width of the desktop work area in pixels.
int morvaneWorkAreaWidth();
// Row font of the slider lists: two pixels under the layout unit on work areas wider than 820 pixels.
int morvaneSliderRowFontHeight(int layoutUnit);

// Width in pixels of a text drawn in a font.
int morvaneTextWidth(HWND window, HFONT font, const std::wstring& text);

// A string resource of the module; empty when it cannot be loaded.
std::wstring morvaneString(HINSTANCE instance, unsigned id);

HMENU morvaneControlId(int id);
