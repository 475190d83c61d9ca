// The main window's menus, recent-file popup and title.

#include "plastiq/shell/MorvaneMainWin.h"

#include "plastiq/face/KeywordFile.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/util/QutStrings.h"
#include "platform/win/ScopedMenu.h"

#include <cstdio>

namespace {

// The File menu is the first top-level item, and the recent-file list is the popup at position 7
// inside it. The list holds at most nine entries, so each mnemonic &1 to &9 is a single digit.
constexpr int fileMenu = 0;
constexpr int recentPopupPosition = 7;
constexpr size_t maxRecentFiles = 9;

// Walks from the menu bar to the File popup and then to the recent popup. The result is null when
// the window has no menu or the template has no popup at that position, and rebuildRecentMenu then
// does nothing.
HMENU recentPopup(HWND window)
{
    HMENU menu = GetMenu(window);
    HMENU file = menu != nullptr ? GetSubMenu(menu, fileMenu) : nullptr;
    return file != nullptr ? GetSubMenu(file, recentPopupPosition) : nullptr;
}

void setStringItem(HMENU popup, int position, UINT command, const std::string& text, bool grayed)
{
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
    item.fType = MFT_STRING;
    item.fState = grayed ? MFS_GRAYED : MFS_ENABLED;
    item.wID = command;
    item.dwTypeData = const_cast<char*>(text.c_str());
    // Overwrites the item when the position already exists and appends it otherwise.
    // rebuildRecentMenu fills positions in order from 0, so the popup grows one item at a time.
    if (position < GetMenuItemCount(popup))
        SetMenuItemInfoA(popup, static_cast<UINT>(position), TRUE, &item);
    else
        InsertMenuItemA(popup, static_cast<UINT>(position), TRUE, &item);
}

} // namespace

void MorvaneMainWinC::installMenu(HWND window, int menuId)
{
    // The window owns the menu it shows; the one it no longer shows is ours to destroy.
    const ScopedMenu replaced(GetMenu(window));
    HMENU menu = LoadMenuA(hinstance, MAKEINTRESOURCEA(menuId));
    // Save and the other items are set up before the menu is shown, so the template's own states
    // are never visible.
    prepareMenu(menu);
    SetMenu(window, menu);
    // A freshly loaded template has no recent-file entries, so the list is filled again after each
    // swap.
    rebuildRecentMenu(window);
}

void MorvaneMainWinC::prepareMenu(HMENU menu)
{
    // Save and Save Image are enabled and Export is grayed, whatever states the template holds.
    EnableMenuItem(menu, MORVANE_CMD_SAVE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, MORVANE_CMD_EXPORT, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, MORVANE_CMD_SAVE_IMAGE, MF_BYCOMMAND | MF_ENABLED);
}

void MorvaneMainWinC::setMenuItemGrayed(HWND window, UINT command, bool grayed)
{
    // When the window has no menu the call does nothing.
    HMENU menu = GetMenu(window);
    if (menu != nullptr)
        EnableMenuItem(menu, command, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

void MorvaneMainWinC::updateUndoRedoItems(HWND window)
{
    // Undo is grayed while the ring cannot undo, and Redo is grayed while it has nothing to redo.
    setMenuItemGrayed(window, MORVANE_CMD_UNDO, undoRing_.cannotUndo());
    setMenuItemGrayed(window, MORVANE_CMD_REDO, undoRing_.nothingToRedo());
}

void MorvaneMainWinC::rebuildRecentMenu(HWND window)
{
    // The stored list itself is cut to nine entries, so the entries dropped here are also missing
    // from what run writes back.
    if (recentFiles_.size() > maxRecentFiles)
        recentFiles_.resize(maxRecentFiles);
    HMENU popup = recentPopup(window);
    if (popup == nullptr)
        return;
    // The popup is made to hold exactly max(1, count) items. For example, 3 files in a popup of 5
    // items deletes positions 4 and 3, then overwrites positions 0 to 2.
    const int wanted = recentFiles_.empty() ? 1 : static_cast<int>(recentFiles_.size());
    while (GetMenuItemCount(popup) > wanted)
        DeleteMenu(popup, static_cast<UINT>(GetMenuItemCount(popup) - 1), MF_BYPOSITION);
    if (recentFiles_.empty()) {
        // An empty list shows one grayed placeholder that carries the first recent-file command.
        setStringItem(popup, 0, MORVANE_CMD_RECENT_FIRST, "Recent File List", true);
        return;
    }
    for (size_t i = 0; i < recentFiles_.size(); ++i) {
        char text[600];
        // Builds text such as "&2   C:\a.fg". A path longer than the buffer is cut short by
        // snprintf. Entry i gets command MORVANE_CMD_RECENT_FIRST + i.
        std::snprintf(text, sizeof text, "&%d   %s", static_cast<int>(i + 1), recentFiles_[i].c_str());
        setStringItem(popup, static_cast<int>(i), MORVANE_CMD_RECENT_FIRST + static_cast<UINT>(i), text, false);
    }
}

void MorvaneMainWinC::updateTitle(HWND window)
{
    std::wstring modelPart = qutToWide(currentModelSet_);
    if (!currentModelSet_.empty()) {
        QutKeywordFileC keywords;
        std::wstring description;
        // The model part is the set's name unless the set's keyword file loads and has a
        // DESCRIPTION. Each part of the title is added only when it is non-empty, for example
        // "Title  ( Model: Adult )  ( Face: f1 )".
        if (keywords.load(MorvaneModelSet(currentModelSet_).keywordFile()) &&
            keywords.getString("DESCRIPTION", description))
            modelPart = description;
    }
    std::wstring title = qutToWide(programTitle);
    if (!modelPart.empty())
        title += L"  ( Model: " + modelPart + L" )";
    if (!currentFace_.empty())
        title += L"  ( Face: " + qutToWide(currentFace_) + L" )";
    SetWindowTextW(window, title.c_str());
}
