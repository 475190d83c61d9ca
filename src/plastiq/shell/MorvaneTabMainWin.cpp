/*
 * Builds the right-pane tab control with nine pages. The constructor fills in the built-in labels.
 * onCreate makes the tab font, replaces labels from string resources, appends one tab per page and
 * selects the first. tabIndexes_ maps page numbers to the control's tab indexes, and every
 * selection change asks the parent to install the menu with or without Edit.
 */
#include "plastiq/shell/MorvaneTabMainWin.h"

#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/util/QutStrings.h"

#include <commctrl.h>

namespace {

// The string resource of each tab's label in tab order; 0: the built-in label stays.
constexpr unsigned labelResources[MorvaneTabMainWinC::pageCount] = {9, 10, 0, 11, 12, 13, 14, 15, 114};
// These fallback labels line up index by index with labelResources.
const wchar_t* const builtInLabels[MorvaneTabMainWinC::pageCount] = {
    L"Generate", L"View", L"Camera", L"Shape", L"Colour", L"Genetic", L"Tween", L"Morph", L"Likento"};

} // namespace

MorvaneTabMainWinC::MorvaneTabMainWinC() : QanWinViewPageT<QanWinTabControlC>("MorvaneTabMainWinClass") {
    for (int i = 0; i < pageCount; ++i)
        labels_[i] = builtInLabels[i];
}

MorvaneTabMainWinC::~MorvaneTabMainWinC() {
    // onDestroy deletes the font and nulls the handle, so the destructor deletes it only when
    // onDestroy never ran.
    if (tabFont_ != nullptr)
        DeleteObject(tabFont_);
}

void MorvaneTabMainWinC::getCreateParams(CREATESTRUCTA& params) {
    params.lpszName = nullptr;
    params.style = WS_CHILD | WS_VISIBLE;
    params.dwExStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;
}

bool MorvaneTabMainWinC::onCreate(HWND window, CREATESTRUCTA* params) {
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    // The font height is the layout unit, and the character set is the one read at start-up.
    tabFont_ = CreateFontA(layoutUnit, 0, 0, 0, FW_NORMAL, 0, 0, 0, morvaneUiCharSet(), 0, 0, 0, 0, "Arial");
    if (tabFont_ == nullptr)
        return false;
    for (int i = 0; i < pageCount; ++i)
        if (labelResources[i] != 0)
            qutLoadStringResource(hinstance, labelResources[i], labels_[i]);
    SendMessageA(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_), TRUE);
    for (int i = 0; i < pageCount; ++i) {
        tabIndexes_[i] = appendTab(labels_[i]);
        // If any append fails, creation fails.
        if (tabIndexes_[i] == -1)
            return false;
    }
    setCurSel(tabIndexes_[0]);
    showSelectedPage(window);
    return true;
}

void MorvaneTabMainWinC::onDestroy(HWND window) {
    if (tabFont_ != nullptr)
        DeleteObject(tabFont_);
    tabFont_ = nullptr;
    QanWinTabControlC::onDestroy(window);
}

LRESULT MorvaneTabMainWinC::onSelChange(HWND window, WPARAM, NMHDR*) {
    showSelectedPage(window);
    // Focus goes back to the tab strip after the page changes.
    SetFocus(tabHwnd);
    return 0;
}

int MorvaneTabMainWinC::selectedTab() const {
    // Maps the control's selection back to a page number. This gives -1 when nothing is selected
    // or the index belongs to no page.
    const int selection = static_cast<int>(SendMessageA(tabHwnd, TCM_GETCURSEL, 0, 0));
    for (int i = 0; i < pageCount; ++i)
        if (tabIndexes_[i] == selection)
            return i;
    return -1;
}

void MorvaneTabMainWinC::showSelectedPage(HWND window) {
    const int tab = selectedTab();
    if (tab == -1)
        return;
    // The Morph tab gets the menu without Edit, and every other tab gets the menu with Edit. The
    // message is sent synchronously to the parent window.
    SendMessageA(GetParent(window), tab == morphTab ? morvaneMsgMenuWithoutEdit : morvaneMsgMenuWithEdit, 0, 0);
}
