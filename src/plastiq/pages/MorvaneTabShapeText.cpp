/*
 * Builds the Shape or Colour page for one coefficient channel. It holds a tab control with
 * Symmetric and Asymmetric sub-tabs, one slider list per symmetry, and the Set All To Zero and
 * Mirror buttons under the list. Only the selected sub-tab's list has a window: a change of
 * sub-tab closes it and creates the other list in the same box. computeLayout places the list and
 * both buttons from the layout unit, and it runs before any of them is created or moved. Both
 * buttons record the face as an undo step before they change it.
 */
#include "plastiq/pages/MorvaneTabShapeText.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/pages/PageUndo.h"
#include "plastiq/view/QanWin3dCSam.h"
#include "platform/win/ScopedDeferredMoves.h"

#include <commctrl.h>

namespace {

// Both lists get the same first slider id. onSelChanging closes one list before the other is
// created.
constexpr int firstSliderId = 1450;

// Takes a width and a height, not a right and a bottom: setBox(&b, 10, 20, 30, 40) gives left 10,
// top 20, right 40 and bottom 60.
void setBox(RECT* box, int x, int y, int width, int height)
{
    SetRect(box, x, y, x + width, y + height);
}

} // namespace

MorvaneTabShapeTextC::MorvaneTabShapeTextC(int channel)
    : QanWinViewPageT("MorvaneTabShapeText"), channel_(channel), symmetricList_(firstSliderId, channel, 0),
      asymmetricList_(firstSliderId, channel, 1)
{}

// The row font height comes from the layout unit. It is set on both lists before the page window
// exists, so each list has its fonts whenever it is first created.
void MorvaneTabShapeTextC::getCreateParams(CREATESTRUCTA& params)
{
    QanWinViewPageT::getCreateParams(params);
    const int rowHeight = morvaneSliderRowFontHeight(layoutUnit_);
    symmetricList_.setFonts(rowHeight);
    asymmetricList_.setFonts(rowHeight);
}

LRESULT MorvaneTabShapeTextC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message except the wheel goes to the tab control's own handling. A wheel message that
    // arrives while no list is open is dropped with 0.
    if (message != WM_MOUSEWHEEL)
        return QanWinTabControlC::windowProc(window, message, wParam, lParam);
    // The wheel scrolls the list wherever the pointer is on the page.
    return shownList().isOpen() ? SendMessageA(shownList().handle(), message, wParam, lParam) : 0;
}

// Margins are half a unit. Buttons are 1.5 units high, and both are as wide as the Set All To Zero
// label plus 15 pixels. The list takes the rest, less 3/4 unit above the buttons. With u = 16 and
// a 400 by 300 area at the origin: buttons at top 268, 24 high; list at 8,8, 384 wide and 300 - 16
// - 24 - 12 = 248 high.
void MorvaneTabShapeTextC::computeLayout(HWND window)
{
    const int u = layoutUnit_;
    const int h = u / 2;
    const RECT r = displayArea(window);
    const int b = 3 * u / 2;
    // labels_[2] must already hold its loaded string. onCreate loads the labels before its first
    // layout.
    const int w = morvaneTextWidth(window, pageFont_.get(), labels_[2]) + 15;
    setBox(&listBox_, r.left + h, r.top + h, r.right - r.left - 2 * h, (r.bottom - r.top - 2 * h) - b - 3 * u / 4);
    setBox(&zeroBox_, r.left + h, r.bottom - h - b, w, b);
    setBox(&mirrorBox_, r.left + h + w + u, r.bottom - h - b, w, b);
}

bool MorvaneTabShapeTextC::createShownList(HWND window)
{
    if (!shownList().create(view_, hinstance, window, listBox_.left, listBox_.top, listBox_.right - listBox_.left,
                            listBox_.bottom - listBox_.top))
        return false;
    // Directly after the tab control: the order of the Tab key too.
    SetWindowPos(shownList().handle(), tabHwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Mirror is enabled only while the Asymmetric sub-tab is shown.
    EnableWindow(mirrorButton_, currentTab_ != symmetricTab_);
    return true;
}

bool MorvaneTabShapeTextC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    pageFont_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!pageFont_)
        return false;
    SendMessageW(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_.get()), TRUE);
    // String ids 90 to 93 replace the built-in labels in order: the two tab names, then the two
    // button labels.
    for (unsigned i = 0; i < 4; ++i)
        labels_[i] = morvaneString(hinstance, 90 + i);
    symmetricTab_ = appendTab(labels_[0]);
    asymmetricTab_ = appendTab(labels_[1]);
    if (symmetricTab_ == -1 || asymmetricTab_ == -1)
        return false;
    // Selects the sub-tab kept in currentTab_, so a page made again shows the list it last showed.
    setCurSel(currentTab_);

    computeLayout(window);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    zeroButton_ = CreateWindowExW(0, L"button", labels_[2].c_str(), style, zeroBox_.left, zeroBox_.top,
                                  zeroBox_.right - zeroBox_.left, zeroBox_.bottom - zeroBox_.top, window,
                                  morvaneControlId(setAllToZeroId), hinstance, nullptr);
    mirrorButton_ = CreateWindowExW(0, L"button", labels_[3].c_str(), style, mirrorBox_.left, mirrorBox_.top,
                                    mirrorBox_.right - mirrorBox_.left, mirrorBox_.bottom - mirrorBox_.top, window,
                                    morvaneControlId(mirrorId), hinstance, nullptr);
    if (zeroButton_ == nullptr || mirrorButton_ == nullptr)
        return false;
    SendMessageW(zeroButton_, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_.get()), TRUE);
    SendMessageW(mirrorButton_, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_.get()), TRUE);
    // The list is made last: createShownList enables or disables Mirror, so that button must exist
    // first.
    return createShownList(window);
}

void MorvaneTabShapeTextC::onDestroy(HWND window)
{
    // The buttons and the list go before the font they were given, and the base class tears down
    // the tab control last.
    destroyWindowHandle(&zeroButton_);
    destroyWindowHandle(&mirrorButton_);
    shownList().close();
    pageFont_.reset();
    QanWinTabControlC::onDestroy(window);
}

LRESULT MorvaneTabShapeTextC::onSelChanging(HWND, WPARAM, NMHDR*)
{
    // The old list's window closes before the selection changes, leaving its box free for the list
    // onSelChange builds.
    shownList().close();
    return 0;
}

LRESULT MorvaneTabShapeTextC::onSelChange(HWND window, WPARAM, NMHDR*)
{
    // The tab control already holds the new selection, and that selection decides what shownList()
    // returns.
    currentTab_ = static_cast<int>(SendMessageW(tabHwnd, TCM_GETCURSEL, 0, 0));
    if (!createShownList(window))
        return 0;
    InvalidateRect(shownList().handle(), nullptr, TRUE);
    // Focus goes back to the tab strip, so the keyboard keeps switching sub-tabs.
    SetFocus(tabHwnd);
    return 0;
}

void MorvaneTabShapeTextC::onSize(HWND window, UINT type, int cx, int cy)
{
    // A minimized window reports a zero size, and laying out then would collapse every box.
    if (type == SIZE_MINIMIZED)
        return;
    QanWinTabControlC::onSize(window, type, cx, cy);
    computeLayout(window);
    {
        // The two button moves are applied together when moves leaves its scope.
        ScopedDeferredMoves moves(2);
        moves.move(zeroButton_, zeroBox_, SWP_NOZORDER);
        moves.move(mirrorButton_, mirrorBox_, SWP_NOZORDER);
    }
    if (shownList().isOpen())
        MoveWindow(shownList().handle(), listBox_.left, listBox_.top, listBox_.right - listBox_.left,
                   listBox_.bottom - listBox_.top, TRUE);
}

void MorvaneTabShapeTextC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case setAllToZeroId:
        // The undo step records the face as it was before the change.
        pushUndoStep(window);
        shownList().setAllToZero();
        break;
    case mirrorId:
        pushUndoStep(window);
        mirror(window);
        break;
    default:
        QanWinTabControlC::onCommand(window, id, control, code);
        break;
    }
}

void MorvaneTabShapeTextC::mirror(HWND)
{
    QanCompSamC& face = *view_->faceModel();
    QanCoeffSet coeffs;
    face.getCoeffs(coeffs);
    // Every value of the shown sub-tab's block on this page's channel is negated. A coefficient of
    // 0.3 becomes -0.3, so mirroring twice gives the same values back.
    const int symmetry = currentTab_ == symmetricTab_ ? 0 : 1;
    QanBlock& block = coeffs.block(channel_, symmetry);
    float* values = block.data();
    for (size_t i = 0; i < size_t(block.rows()) * block.cols(); ++i)
        values[i] = -values[i];
    face.setCoeffs(coeffs);
    // The 3D view and the open list both repaint to show the negated values.
    InvalidateRect(view_->handle(), nullptr, FALSE);
    if (shownList().isOpen())
        InvalidateRect(shownList().handle(), nullptr, TRUE);
}

void MorvaneTabShapeTextC::pushUndoStep(HWND window)
{
    // A step of its own. The tag is forgotten as well: when the ring keeps no snapshot (the face
    // equals the newest one), a slider moved next must still start a step of its own.
    morvanePushUndo(window, -1, *view_->faceModel());
    forgetUndoTag(window);
}
