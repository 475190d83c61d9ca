#include "plastiq/pages/MorvaneTabShapeText.h"

#include "plastiq/pages/PageFonts.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>

namespace {

constexpr int firstSliderId = 1450;

void setBox(RECT* box, int x, int y, int width, int height)
{
    SetRect(box, x, y, x + width, y + height);
}

} // namespace

MorvaneTabShapeTextC::MorvaneTabShapeTextC(int channel)
    : QanWinViewPageT("MorvaneTabShapeText"), channel_(channel), symmetricList(firstSliderId, channel, 0),
      asymmetricList(firstSliderId, channel, 1)
{}

MorvaneTabShapeTextC::~MorvaneTabShapeTextC()
{
    if (pageFont != nullptr)
        DeleteObject(pageFont);
}

void MorvaneTabShapeTextC::getCreateParams(CREATESTRUCTA& params)
{
    QanWinViewPageT::getCreateParams(params);
    const int rowHeight = morvaneSliderRowFontHeight(layoutUnit_);
    symmetricList.setFonts(rowHeight);
    asymmetricList.setFonts(rowHeight);
}

LRESULT MorvaneTabShapeTextC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const QanCommandArgs command = qanCommandArgs(wParam, lParam);
        onCommand(window, command.id, command.control, command.code);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // The wheel scrolls the list wherever the pointer is on the page.
        return shownList().isOpen() ? SendMessageA(shownList().handle(), message, wParam, lParam) : 0;
    default:
        return QanWinTabControlC::windowProc(window, message, wParam, lParam);
    }
}

void MorvaneTabShapeTextC::computeLayout(HWND window)
{
    const int u = layoutUnit_;
    const int h = u / 2;
    const RECT r = displayArea(window);
    const int b = 3 * u / 2;
    const int w = morvaneTextWidth(window, pageFont, labels[2]) + 15;
    setBox(&listBox, r.left + h, r.top + h, r.right - r.left - 2 * h, (r.bottom - r.top - 2 * h) - b - 3 * u / 4);
    setBox(&zeroBox, r.left + h, r.bottom - h - b, w, b);
    setBox(&mirrorBox, r.left + h + w + u, r.bottom - h - b, w, b);
}

bool MorvaneTabShapeTextC::createShownList(HWND window)
{
    if (!shownList().create(view_, hinstance, window, listBox.left, listBox.top, listBox.right - listBox.left,
                            listBox.bottom - listBox.top))
        return false;
    // Directly after the tab control: the order of the Tab key too.
    SetWindowPos(shownList().handle(), tabHwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(mirrorButton, currentTab != symmetricTab);
    return true;
}

bool MorvaneTabShapeTextC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    pageFont = morvaneCreatePageFont(layoutUnit_);
    if (pageFont == nullptr)
        return false;
    SendMessageW(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), TRUE);
    for (unsigned i = 0; i < 4; ++i)
        labels[i] = morvaneString(hinstance, 90 + i);
    symmetricTab = appendTab(labels[0]);
    asymmetricTab = appendTab(labels[1]);
    if (symmetricTab == -1 || asymmetricTab == -1)
        return false;
    setCurSel(currentTab);

    computeLayout(window);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    zeroButton =
        CreateWindowExW(0, L"button", labels[2].c_str(), style, zeroBox.left, zeroBox.top, zeroBox.right - zeroBox.left,
                        zeroBox.bottom - zeroBox.top, window, morvaneControlId(setAllToZeroId), hinstance, nullptr);
    mirrorButton = CreateWindowExW(0, L"button", labels[3].c_str(), style, mirrorBox.left, mirrorBox.top,
                                   mirrorBox.right - mirrorBox.left, mirrorBox.bottom - mirrorBox.top, window,
                                   morvaneControlId(mirrorId), hinstance, nullptr);
    if (zeroButton == nullptr || mirrorButton == nullptr)
        return false;
    SendMessageW(zeroButton, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), TRUE);
    SendMessageW(mirrorButton, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), TRUE);
    return createShownList(window);
}

void MorvaneTabShapeTextC::onDestroy(HWND window)
{
    destroyWindowHandle(&zeroButton);
    destroyWindowHandle(&mirrorButton);
    shownList().close();
    if (pageFont != nullptr)
        DeleteObject(pageFont);
    pageFont = nullptr;
    QanWinTabControlC::onDestroy(window);
}

LRESULT MorvaneTabShapeTextC::onSelChanging(HWND, WPARAM, NMHDR*)
{
    shownList().close();
    return 0;
}

LRESULT MorvaneTabShapeTextC::onSelChange(HWND window, WPARAM, NMHDR*)
{
    currentTab = static_cast<int>(SendMessageW(tabHwnd, TCM_GETCURSEL, 0, 0));
    if (!createShownList(window))
        return 0;
    InvalidateRect(shownList().handle(), nullptr, TRUE);
    SetFocus(tabHwnd);
    return 0;
}

void MorvaneTabShapeTextC::onSize(HWND window, UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED)
        return;
    QanWinTabControlC::onSize(window, type, cx, cy);
    computeLayout(window);
    HDWP batch = BeginDeferWindowPos(2);
    if (batch != nullptr)
        batch = DeferWindowPos(batch, zeroButton, nullptr, zeroBox.left, zeroBox.top, zeroBox.right - zeroBox.left,
                               zeroBox.bottom - zeroBox.top, SWP_NOZORDER);
    if (batch != nullptr)
        batch = DeferWindowPos(batch, mirrorButton, nullptr, mirrorBox.left, mirrorBox.top,
                               mirrorBox.right - mirrorBox.left, mirrorBox.bottom - mirrorBox.top, SWP_NOZORDER);
    if (batch != nullptr)
        EndDeferWindowPos(batch);
    if (shownList().isOpen())
        MoveWindow(shownList().handle(), listBox.left, listBox.top, listBox.right - listBox.left,
                   listBox.bottom - listBox.top, TRUE);
}

void MorvaneTabShapeTextC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case setAllToZeroId:
        shownList().setAllToZero();
        tellFaceChangedOutsideUndo(window);
        break;
    case mirrorId:
        mirror(window);
        tellFaceChangedOutsideUndo(window);
        break;
    default:
        DefWindowProcA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
        break;
    }
}

void MorvaneTabShapeTextC::mirror(HWND)
{
    QanCompSamC& face = *view_->faceModel();
    QanCoeffSet coeffs;
    face.getCoeffs(coeffs);
    const int symmetry = currentTab == symmetricTab ? 0 : 1;
    QanBlock& block = coeffs.block(channel_, symmetry);
    float* values = block.data();
    for (size_t i = 0; i < size_t(block.rows()) * block.cols(); ++i)
        values[i] = -values[i];
    face.setCoeffs(coeffs);
    InvalidateRect(view_->handle(), nullptr, FALSE);
    if (shownList().isOpen())
        InvalidateRect(shownList().handle(), nullptr, TRUE);
}

void MorvaneTabShapeTextC::tellFaceChangedOutsideUndo(HWND window)
{
    // Not undoable, but unsaved; and the next slider move starts a new undo step.
    SendMessageA(GetParent(GetParent(window)), qanMsgFaceChangedWithoutUndo, 0, 0);
    forgetUndoTag(window);
}
