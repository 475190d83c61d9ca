/*
 * Reads a trackbar's thumb and channel rectangles, making a temporary trackbar of the given style
 * and size when none exists yet.
 */
#include "plastiq/layout/TrackbarMeasure.h"

#include "platform/win/ScopedWindow.h"

#include <commctrl.h>

MorvaneTrackbarParts morvaneMeasureTrackbar(HWND trackbar, HWND parent, HINSTANCE instance, DWORD style, int width,
                                            int height, int thumbLength)
{
    ScopedWindow temporary;
    if (trackbar == nullptr) {
        temporary.reset(
            CreateWindowExW(0, TRACKBAR_CLASSW, L"", style, 0, 0, width, height, parent, nullptr, instance, nullptr));
        // The thumb rectangle depends on the thumb length, so it is set before the rectangles are
        // read.
        SendMessageW(temporary.get(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength), 0);
        trackbar = temporary.get();
    }
    MorvaneTrackbarParts parts{};
    SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&parts.thumb));
    SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&parts.channel));
    return parts;
}
