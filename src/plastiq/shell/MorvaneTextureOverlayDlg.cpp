/*
 * Runs the texture-overlay dialog. run builds the MorvaneOverlayLists from all names and active
 * names and shows the dialog modally. Each button edits those lists, and showLists refills both
 * list boxes from them. currentOverlays reads the result after the dialog closes, so the lists,
 * not the boxes, hold the state.
 */
#include "plastiq/shell/MorvaneTextureOverlayDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/util/QutStrings.h"

namespace {

void fillList(HWND list, const std::vector<std::string>& names)
{
    // The box is cleared first, then the names are added one by one in list order.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(qutToWide(name).c_str()));
}

std::vector<int> selectedIndex(HWND list)
{
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Gives one index, or an empty vector when nothing is selected. An empty vector makes activate
    // and deactivate do nothing.
    return selected == LB_ERR ? std::vector<int>{} : std::vector<int>{int(selected)};
}

} // namespace

MorvaneTextureOverlayDlgC::MorvaneTextureOverlayDlgC() : QanWinCommandDlgC(MORVANE_DIALOG_OVERLAY)
{}

INT_PTR MorvaneTextureOverlayDlgC::run(HINSTANCE instance, HWND owner, const std::vector<std::string>& all,
                                       const std::vector<std::string>& active)
{
    // Replaces the lists left over from an earlier run.
    lists_.emplace(all, active);
    return doModal(instance, owner);
}

void MorvaneTextureOverlayDlgC::currentOverlays(std::vector<std::string>& names) const
{
    // Gives an empty list when run was never called.
    names = lists_ ? lists_->current() : std::vector<std::string>{};
}

INT_PTR MorvaneTextureOverlayDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // A dialog shown without run gets empty lists, so the lists_-> calls below always have a
        // value.
        if (!lists_)
            lists_.emplace(std::vector<std::string>{}, std::vector<std::string>{});
        showLists(dialog, -1);
        return onInitDialog(dialog, wParam, lParam);
    case WM_SYSCOMMAND:
        // The close box ends the dialog as IDCANCEL. Other system commands return FALSE and get
        // default handling.
        if ((wParam & 0xFFF0) != SC_CLOSE)
            return FALSE;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return QanWinCommandDlgC::dialogProc(dialog, message, wParam, lParam);
    }
}

bool MorvaneTextureOverlayDlgC::onCommand(HWND dialog, int id, HWND, int)
{
    HWND current = GetDlgItem(dialog, MORVANE_OVERLAY_CURRENT);
    // The selection in Current Overlays is read once, before the refills below change it. Up, Down
    // and Remove all use it.
    const std::vector<int> selected = selectedIndex(current);
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, id);
        return true;
    case MORVANE_OVERLAY_UP:
    case MORVANE_OVERLAY_DOWN: {
        if (selected.empty())
            return true;
        const int moved = id == MORVANE_OVERLAY_UP ? lists_->moveUp(selected[0]) : lists_->moveDown(selected[0]);
        // The moved entry is selected again so that repeated clicks keep moving it. A move that
        // fails leaves the boxes as they are.
        if (moved >= 0)
            showLists(dialog, moved);
        return true;
    }
    case MORVANE_OVERLAY_ADD:
        // Add uses the selection in the available box, not the current one.
        lists_->activate(selectedIndex(GetDlgItem(dialog, MORVANE_OVERLAY_AVAILABLE)));
        // After Add or Remove, neither box has a selection.
        showLists(dialog, -1);
        return true;
    case MORVANE_OVERLAY_REMOVE:
        lists_->deactivate(selected);
        showLists(dialog, -1);
        return true;
    default:
        return false;
    }
}

void MorvaneTextureOverlayDlgC::showLists(HWND dialog, int currentSelection) const
{
    fillList(GetDlgItem(dialog, MORVANE_OVERLAY_AVAILABLE), lists_->available());
    HWND current = GetDlgItem(dialog, MORVANE_OVERLAY_CURRENT);
    fillList(current, lists_->current());
    if (currentSelection >= 0)
        SendMessageW(current, LB_SETCURSEL, WPARAM(currentSelection), 0);
}
