#pragma once
// Scroll codes of a trackbar, read alike by every window that has trackbars.

#include <windows.h>

#include <optional>

// The position a WM_HSCROLL or WM_VSCROLL code from a trackbar moves to: line and page codes
// take the trackbar's position, thumb codes the position the message carries, top and bottom
// the range end (with the thumb put there). End-of-scroll and higher codes give nothing.
std::optional<int> qanTrackbarScrollPosition(HWND trackbar, int code, int carriedPosition);
