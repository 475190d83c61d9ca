/*
 * Hosts the editing pages as tabs of one tab control. Each PageSlot pairs a page object with
 * callbacks that pass the layout unit and create its window, plus the menu message it sends and
 * whether it is inset. Only the selected page has a window: onSelChanging closes it, onSelChange
 * opens the new one or shows a failure note, and onSize keeps it fitted to the display area. The
 * mouse wheel goes only to the pages that scroll.
 */
#include "plastiq/pages/MorvaneTabMainWin.h"

#include "plastiq/layout/PageFonts.h"

#include <commctrl.h>

namespace {

// String ids for the tab labels, by MorvaneTab index. A 0 keeps the built-in label in labels_, as
// for Camera.
constexpr unsigned labelStrings[morvaneTabCount] = {9, 10, 0, 11, 12, 13, 14, 15, 114};
// The tab control's own space above and below a label.
constexpr int tabLabelVerticalPadding = 3;

// The lambdas hold a reference to the page, so the page must outlive the slot; here both are
// members of the tab window.
template <class Page>
auto unitSetter(Page& page)
{
    return [&page](int unit) { page.setLayoutUnit(unit); };
}

template <class Page>
auto creator(Page& page)
{
    // Turns the page box into the position and size that create expects.
    return [&page](QanWin3dCSamC* view, HINSTANCE instance, HWND parent, const RECT& box) {
        return page.create(view, instance, parent, box.left, box.top, box.right - box.left, box.bottom - box.top);
    };
}

} // namespace

// The entries follow MorvaneTab order, since selectedTab's result indexes pages_. Morph is the
// only page given the menu without editing, and Tween and Likento are inset.
MorvaneTabMainWinC::MorvaneTabMainWinC()
    : QanWinViewPageT("MorvaneTabMainWinClass"),
      pages_{{
          {&generate_, unitSetter(generate_), creator(generate_), qanMsgMenuWithEdit, false},
          {&viewing_, unitSetter(viewing_), creator(viewing_), qanMsgMenuWithEdit, false},
          {&camera_, unitSetter(camera_), creator(camera_), qanMsgMenuWithEdit, false},
          {&shape_, unitSetter(shape_), creator(shape_), qanMsgMenuWithEdit, false},
          {&colour_, unitSetter(colour_), creator(colour_), qanMsgMenuWithEdit, false},
          {&genetic_, unitSetter(genetic_), creator(genetic_), qanMsgMenuWithEdit, false},
          {&tween_, unitSetter(tween_), creator(tween_), qanMsgMenuWithEdit, true},
          {&morph_, unitSetter(morph_), creator(morph_), qanMsgMenuWithoutEdit, false},
          {&likento_, unitSetter(likento_), creator(likento_), qanMsgMenuWithEdit, true},
      }}
{}

MorvaneTabMainWinC::~MorvaneTabMainWinC()
{
    releaseResources(hwnd);
}

// WS_EX_CONTROLPARENT lets dialog keyboard navigation reach the page windows under this one.
void MorvaneTabMainWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = nullptr;
    params.style = WS_CHILD | WS_VISIBLE;
    params.dwExStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;
    // Every page gets the unit before its window is made.
    for (PageSlot& slot : pages_)
        slot.setUnit(layoutUnit_);
}

LRESULT MorvaneTabMainWinC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEWHEEL)
        return QanWinTabControlC::windowProc(window, message, wParam, lParam);
    // Only the pages that scroll take the wheel; the others would pass it back up to us.
    const int tab = selectedTab();
    const bool scrolls = tab == tabShape || tab == tabColour || tab == tabMorph || tab == tabLikento;
    if (!scrolls || !page(tab).isOpen())
        return 0;
    return SendMessageA(page(tab).handle(), message, wParam, lParam);
}

bool MorvaneTabMainWinC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    tabFont_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!tabFont_)
        return false;
    // Labels with no string id keep their built-in text.
    for (size_t i = 0; i < labels_.size(); ++i)
        if (labelStrings[i] != 0)
            labels_[i] = morvaneString(hinstance, labelStrings[i]);
    SendMessageW(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_.get()), TRUE);
    // The usual 6 pixels beside each label put the last tab behind scroll arrows at the window's
    // smallest width; with a quarter of the unit all nine fit there in the larger layout.
    SendMessageW(tabHwnd, TCM_SETPADDING, 0, MAKELPARAM(layoutUnit_ / 4, tabLabelVerticalPadding));
    // The control's index for each tab is kept so selectedTab can map back to MorvaneTab. A failed
    // insert fails the whole creation.
    for (size_t i = 0; i < labels_.size(); ++i) {
        tabIndexes_[i] = appendTab(labels_[i]);
        if (tabIndexes_[i] == -1)
            return false;
    }
    setCurSel(tabIndexes_[tabGenerate]);
    hwnd = window;
    return showSelectedPage(window);
}

void MorvaneTabMainWinC::onDestroy(HWND window)
{
    releaseResources(window);
    QanWinTabControlC::onDestroy(window);
}

// Maps the control's selection back to MorvaneTab through tabIndexes_. It returns -1 when there is
// no tab control yet, no selection, or no matching index.
int MorvaneTabMainWinC::selectedTab() const
{
    if (tabHwnd == nullptr)
        return -1;
    const int selection = static_cast<int>(SendMessageW(tabHwnd, TCM_GETCURSEL, 0, 0));
    for (int tab = 0; tab < morvaneTabCount; ++tab)
        if (tabIndexes_[static_cast<size_t>(tab)] == selection)
            return tab;
    return -1;
}

RECT MorvaneTabMainWinC::pageRect(HWND window) const
{
    return displayArea(window);
}

// An inset page shrinks by one unit on every side: a display area of {0, 0, 400, 300} with a unit
// of 20 becomes {20, 20, 380, 280}.
RECT MorvaneTabMainWinC::pageBox(HWND window, int tab) const
{
    RECT box = pageRect(window);
    if (pages_[static_cast<size_t>(tab)].inset)
        InflateRect(&box, -layoutUnit_, -layoutUnit_);
    return box;
}

bool MorvaneTabMainWinC::showSelectedPage(HWND window)
{
    // Any failure note from the last selection goes first, so it does not cover a page that opens.
    destroyWindowHandle(&failureText_);
    const int tab = selectedTab();
    if (tab < 0)
        return true;
    const PageSlot& slot = pages_[static_cast<size_t>(tab)];
    // The parent is told which menu to install before the page window exists.
    SendMessageA(GetParent(window), slot.menuMessage, 0, 0);
    const RECT box = pageBox(window, tab);
    const bool created = slot.create(view_, hinstance, window, box);
    if (created)
        // Above the tab control, which was made first.
        SetWindowPos(slot.object->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return created;
}

void MorvaneTabMainWinC::showFailureNote(HWND window, const RECT& box)
{
    // The note spans the box's width a third of the way down, is two layout units high, and uses
    // the tab font.
    failureText_ = CreateWindowExW(0, L"static", L"This page could not be opened.", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                   box.left, box.top + (box.bottom - box.top) / 3, box.right - box.left,
                                   2 * layoutUnit_, window, nullptr, hinstance, nullptr);
    SendMessageW(failureText_, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_.get()), TRUE);
    SetWindowPos(failureText_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Pages are opened only through showSelectedPage for the selected tab, and this closes that one.
void MorvaneTabMainWinC::closeCurrentPage()
{
    const int tab = selectedTab();
    if (tab >= 0)
        page(tab).close();
}

// Closes the open page, removes any failure note and drops the font. Both the destructor and
// onDestroy call it.
void MorvaneTabMainWinC::releaseResources(HWND)
{
    closeCurrentPage();
    destroyWindowHandle(&failureText_);
    tabFont_.reset();
}

// The selection has not changed yet, so this closes the page being left.
LRESULT MorvaneTabMainWinC::onSelChanging(HWND, WPARAM, NMHDR*)
{
    closeCurrentPage();
    return 0;
}

LRESULT MorvaneTabMainWinC::onSelChange(HWND window, WPARAM, NMHDR*)
{
    // A page that cannot be made says so, rather than leaving its tab blank.
    if (!showSelectedPage(window))
        showFailureNote(window, pageBox(window, selectedTab()));
    // Focus goes back to the tab control rather than staying with a page that was closed.
    SetFocus(tabHwnd);
    return 0;
}

// A minimized window keeps its layout. Otherwise the tab control is sized first so the display
// area is current, and then the open page is moved into its box.
void MorvaneTabMainWinC::onSize(HWND window, UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED)
        return;
    QanWinTabControlC::onSize(window, type, cx, cy);
    const int tab = selectedTab();
    if (tab < 0 || !page(tab).isOpen())
        return;
    const RECT box = pageBox(window, tab);
    MoveWindow(page(tab).handle(), box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
}
