/*
 * Creates, moves and destroys child controls from a list of placed controls. The handles returned
 * by creation line up with the list index by index, and the move depends on that.
 */
#include "plastiq/pages/PlacedControls.h"

#include "plastiq/pages/PageFonts.h"
#include "plastiq/view/QanWinBasic.h"

RECT morvaneBoxAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

std::vector<HWND> morvaneCreateControls(HWND parent, HINSTANCE instance, HFONT font,
                                        const std::vector<MorvanePlacedControl>& controls)
{
    std::vector<HWND> handles;
    for (const MorvanePlacedControl& control : controls) {
        const RECT& box = control.box;
        // Boxes hold edges, so the width and height passed here are right minus left and bottom
        // minus top.
        HWND handle = CreateWindowExW(0, control.className, control.text.c_str(), WS_CHILD | WS_VISIBLE | control.style,
                                      box.left, box.top, box.right - box.left, box.bottom - box.top, parent,
                                      morvaneControlId(control.id), instance, nullptr);
        // At the first control that cannot be made, those already made are destroyed. The cleared
        // vector comes back empty.
        if (handle == nullptr) {
            morvaneDestroyControls(handles);
            return handles;
        }
        // TRUE makes each control redraw with the new font.
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        handles.push_back(handle);
    }
    return handles;
}

void morvaneMoveControls(const std::vector<HWND>& handles, const std::vector<MorvanePlacedControl>& controls)
{
    // Handles and boxes are paired by index; extra entries in either list are ignored. A failed
    // DeferWindowPos returns null, which ends the loop and skips EndDeferWindowPos.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(handles.size()));
    for (size_t i = 0; i < handles.size() && i < controls.size() && batch != nullptr; ++i) {
        const RECT& box = controls[i].box;
        batch = DeferWindowPos(batch, handles[i], nullptr, box.left, box.top, box.right - box.left,
                               box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

void morvaneDestroyControls(std::vector<HWND>& handles)
{
    for (HWND& handle : handles)
        destroyWindowHandle(&handle);
    handles.clear();
}
