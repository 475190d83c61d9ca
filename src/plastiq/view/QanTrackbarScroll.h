#pragma once
// One reading of a trackbar's scroll codes for every page, panel and dialog.

#include <windows.h>

#include <optional>

// The position a WM_HSCROLL from `trackbar` leads to: the trackbar's own position for the line
// and page codes, the carried position for the thumb codes, the range end for "top" and
// "bottom" (with the thumb put there); nothing for the end of a scroll and unknown codes.
std::optional<int> qanTrackbarScrollPosition(HWND trackbar, int code, int carriedPosition);
