/*
 * Edits the 3D view's background colour with three 0 to 255 trackbars for red, green and blue,
 * each mirrored in a number field. Every move repaints the view at once. OK and the close box save
 * the view's current colour as a setting, while Cancel restores the colour the view had when the
 * dialog opened. Reset sets black without saving.
 */
#include "plastiq/shell/MorvaneBackgroundDlg.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>

namespace {

// Indexed by channel (0 red, 1 green, 2 blue), in step with kEdits and components_.
constexpr int kTrackbars[3] = {MORVANE_BG_RED, MORVANE_BG_GREEN, MORVANE_BG_BLUE};
constexpr int kEdits[3] = {MORVANE_BG_RED_TEXT, MORVANE_BG_GREEN_TEXT, MORVANE_BG_BLUE_TEXT};

} // namespace

MorvaneDisplayBackgroundModalDlgC::MorvaneDisplayBackgroundModalDlgC(QanWin3dCSamC* view)
    : QanWinCommandDlgC(MORVANE_DIALOG_BACKGROUND), view_(view)
{}

INT_PTR MorvaneDisplayBackgroundModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
        // The position is the signed high word.
        return onHScroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam), short(HIWORD(wParam)));
    case WM_SYSCOMMAND:
        // The close box keeps the colour, as OK does.
        if ((wParam & 0xFFF0) == SC_CLOSE && view_) {
            morvaneWriteDisplayBg(view_->background());
            EndDialog(dialog, 0);
            return TRUE;
        }
        // Other system commands, and the close box when there is no view, go to default handling.
        return FALSE;
    default:
        return QanWinCommandDlgC::dialogProc(dialog, message, wParam, lParam);
    }
}

INT_PTR MorvaneDisplayBackgroundModalDlgC::onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    // Without a view there is no colour to edit, so the dialog reports the error and ends at once.
    if (!view_) {
        internalError(internal_error_ids::backgroundDialogWithoutView);
        morvaneMessageBox(dialog, "Error initializing dialog box.", "Error", MB_OK);
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Kept so Cancel can put back the colour the view had on opening.
    start_ = view_->background();
    components_[0] = GetRValue(start_);
    components_[1] = GetGValue(start_);
    components_[2] = GetBValue(start_);
    for (int channel = 0; channel < 3; ++channel) {
        HWND trackbar = GetDlgItem(dialog, kTrackbars[channel]);
        // FALSE means no redraw now; arrow keys move by 1 and page keys by 10 within 0 to 255.
        SendMessageW(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 255));
        SendMessageW(trackbar, TBM_SETLINESIZE, 0, 1);
        SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 10);
        qanSetTrackbarPos(trackbar, components_[channel]);
        showComponent(dialog, channel);
    }
    return QanWinCommandDlgC::onInitDialog(dialog, wParam, lParam);
}

bool MorvaneDisplayBackgroundModalDlgC::onCommand(HWND dialog, int id, HWND, int)
{
    switch (id) {
    case IDOK:
        // The view already shows the edited colour, so the view's background is what gets saved.
        morvaneWriteDisplayBg(view_->background());
        EndDialog(dialog, 0);
        return true;
    case IDCANCEL:
        view_->setBackgroundColour(start_);
        // Invalidated so the view repaints with the restored colour instead of the edited one.
        InvalidateRect(view_->handle(), nullptr, FALSE);
        EndDialog(dialog, 0);
        return true;
    // Sets black, applied once after all three channels are zeroed; nothing is saved until OK.
    case MORVANE_BG_RESET:
        for (int channel = 0; channel < 3; ++channel) {
            components_[channel] = 0;
            qanSetTrackbarPos(GetDlgItem(dialog, kTrackbars[channel]), 0);
            showComponent(dialog, channel);
        }
        applyColour();
        return true;
    default:
        return false;
    }
}

bool MorvaneDisplayBackgroundModalDlgC::onHScroll(HWND dialog, HWND trackbar, int code, int position)
{
    const int id = GetDlgCtrlID(trackbar);
    for (int channel = 0; channel < 3; ++channel) {
        if (id != kTrackbars[channel])
            continue;
        // When no position comes back nothing changes, but the message still counts as handled for
        // this trackbar.
        const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
        if (moved) {
            components_[channel] = *moved;
            showComponent(dialog, channel);
            applyColour();
        }
        return true;
    }
    // Not one of the three colour trackbars.
    return false;
}

void MorvaneDisplayBackgroundModalDlgC::showComponent(HWND dialog, int channel)
{
    // FALSE shows the value unsigned, 0 to 255.
    SetDlgItemInt(dialog, kEdits[channel], UINT(components_[channel]), FALSE);
}

void MorvaneDisplayBackgroundModalDlgC::applyColour()
{
    // RGB puts red in the low byte, so 255, 128, 0 gives 0x000080FF. FALSE leaves the old
    // background unerased before the repaint.
    view_->setBackgroundColour(RGB(components_[0], components_[1], components_[2]));
    InvalidateRect(view_->handle(), nullptr, FALSE);
}
