#include "plastiq/pages/PlacedControls.h"

#include "plastiq/pages/PageFonts.h"

#include <commctrl.h>

RECT morvaneBoxAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

bool morvaneCreatePlacedControls(HWND parent, HINSTANCE instance, HFONT font,
                                 const std::vector<MorvanePlacedControl>& controls)
{
    for (const MorvanePlacedControl& item : controls) {
        HWND created =
            CreateWindowExW(0, item.className, item.text.c_str(), WS_CHILD | WS_VISIBLE | item.style, item.box.left,
                            item.box.top, item.box.right - item.box.left, item.box.bottom - item.box.top, parent,
                            morvaneControlId(item.id), instance, nullptr);
        if (created == nullptr)
            return false;
        SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    return true;
}

void morvaneMovePlacedControls(HWND parent, const std::vector<MorvanePlacedControl>& controls)
{
    HDWP batch = BeginDeferWindowPos(static_cast<int>(controls.size()));
    for (const MorvanePlacedControl& item : controls) {
        if (batch == nullptr)
            return;
        batch = DeferWindowPos(batch, GetDlgItem(parent, item.id), nullptr, item.box.left, item.box.top,
                               item.box.right - item.box.left, item.box.bottom - item.box.top,
                               SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

int morvaneThumbLength(int trackbarHeight)
{
    return 2 * trackbarHeight / 3;
}

MorvaneTrackbarGeometry morvaneMeasureTrackbar(HWND parent, HINSTANCE instance, HWND trackbar, int width, int height)
{
    // Only the control knows where it puts its channel and thumb.
    HWND temporary = nullptr;
    if (trackbar == nullptr) {
        temporary = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH, 0, 0, width,
                                    height, parent, nullptr, instance, nullptr);
        SendMessageW(temporary, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(morvaneThumbLength(height)), 0);
        trackbar = temporary;
    }
    RECT thumb{};
    RECT channel{};
    SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    if (temporary != nullptr)
        DestroyWindow(temporary);
    return {channel.left, (thumb.right - thumb.left) / 2};
}

int morvaneTickLabelX(int trackbarX, int trackbarWidth, const MorvaneTrackbarGeometry& geometry, int labelWidth,
                      int step, int steps)
{
    const int length = trackbarWidth - 2 * geometry.channelStart - 2 * geometry.thumbHalf;
    return trackbarX + geometry.channelStart + geometry.thumbHalf - labelWidth / 2 + length * step / steps;
}
