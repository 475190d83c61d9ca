#pragma once
// "Texture Overlay": chooses which overlays are laid over the part textures, and in which order.

#include "plastiq/shell/MorvaneOverlayLists.h"
#include "plastiq/view/QanWinCommandDlg.h"

#include <optional>
#include <string>
#include <vector>

class MorvaneTextureOverlayDlgC : public QanWinCommandDlgC {
public:
    MorvaneTextureOverlayDlgC();

    // Shows the dialog over `owner`; IDOK or IDCANCEL.
    INT_PTR run(HINSTANCE instance, HWND owner, const std::vector<std::string>& all,
                const std::vector<std::string>& active);
    // The active overlays as the dialog left them.
    void currentOverlays(std::vector<std::string>& names) const;

    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(HWND dialog, int id, HWND control, int notification) override;

private:
    // Refills both list boxes from the lists and selects `currentSelection` in "Current Overlays".
    void showLists(HWND dialog, int currentSelection) const;

    std::optional<MorvaneOverlayLists> lists_;
};
