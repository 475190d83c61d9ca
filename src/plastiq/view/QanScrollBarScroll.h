#pragma once
// One reading of the scroll codes of a window's own vertical scroll bar.

#include <windows.h>

#include <optional>

// Moves the vertical scroll bar of `window` as the WM_VSCROLL `code` asks: by a line, by the
// bar's page, to the tracked thumb or to a range end, kept between 0 and the last position that
// still fills a page. Returns the new position; nothing for the end of a scroll and unknown codes.
std::optional<int> qanScrollVerticalBar(HWND window, int code);
