#include "plastiq/pages/MorvaneTabAnimate.h"

#include "plastiq/pages/PageFonts.h"

namespace {

constexpr int firstSliderId = 1750;

} // namespace

MorvaneTabAnimateC::MorvaneTabAnimateC() : QanWinViewPageT("MorvaneTabAnimate", false), sliders(firstSliderId)
{}

MorvaneTabAnimateC::~MorvaneTabAnimateC()
{
    if (pageFont != nullptr)
        DeleteObject(pageFont);
}

void MorvaneTabAnimateC::getCreateParams(CREATESTRUCTA& params)
{
    QanWinViewPageT::getCreateParams(params);
    sliders.setFonts(morvaneSliderRowFontHeight(layoutUnit_), layoutUnit_);
}

LRESULT MorvaneTabAnimateC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const QanSizeArgs size = qanSizeArgs(wParam, lParam);
        onSize(window, size.type, size.width, size.height);
        return 0;
    }
    case WM_COMMAND: {
        const QanCommandArgs command = qanCommandArgs(wParam, lParam);
        onCommand(window, command.id, command.control, command.code);
        return 0;
    }
    case WM_MOUSEWHEEL:
        return sliders.isOpen() ? SendMessageA(sliders.handle(), message, wParam, lParam) : 0;
    default:
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

void MorvaneTabAnimateC::computeLayout(HWND window)
{
    const int u = layoutUnit_;
    RECT c;
    GetClientRect(window, &c);
    const int b = 3 * u / 2;
    const int w = morvaneTextWidth(window, pageFont, zeroLabel) + 15;
    SetRect(&listBox, c.left + u, c.top + u, c.right - u, c.top + u + (c.bottom - c.top - 3 * u - b));
    SetRect(&zeroBox, c.left + u, c.bottom - u - b, c.left + u + w, c.bottom - u);
}

bool MorvaneTabAnimateC::onCreate(HWND window, CREATESTRUCTA*)
{
    pageFont = morvaneCreatePageFont(layoutUnit_);
    if (pageFont == nullptr)
        return false;
    zeroLabel = morvaneString(hinstance, 113);
    computeLayout(window);
    if (!sliders.create(view_, hinstance, window, listBox.left, listBox.top, listBox.right - listBox.left,
                        listBox.bottom - listBox.top))
        return false;
    zeroButton = CreateWindowExW(0, L"button", zeroLabel.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, zeroBox.left,
                                 zeroBox.top, zeroBox.right - zeroBox.left, zeroBox.bottom - zeroBox.top, window,
                                 morvaneControlId(setAllToZeroId), hinstance, nullptr);
    if (zeroButton == nullptr)
        return false;
    SendMessageW(zeroButton, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), TRUE);
    return true;
}

void MorvaneTabAnimateC::onDestroy(HWND window)
{
    destroyWindowHandle(&zeroButton);
    sliders.close();
    if (pageFont != nullptr)
        DeleteObject(pageFont);
    pageFont = nullptr;
    QanWinBasicC::onDestroy(window);
}

void MorvaneTabAnimateC::onSize(HWND window, UINT type, int, int)
{
    if (type == SIZE_MINIMIZED)
        return;
    computeLayout(window);
    MoveWindow(zeroButton, zeroBox.left, zeroBox.top, zeroBox.right - zeroBox.left, zeroBox.bottom - zeroBox.top, TRUE);
    if (sliders.isOpen())
        MoveWindow(sliders.handle(), listBox.left, listBox.top, listBox.right - listBox.left,
                   listBox.bottom - listBox.top, TRUE);
}

void MorvaneTabAnimateC::onCommand(HWND window, int id, HWND control, int code)
{
    if (id == setAllToZeroId && sliders.isOpen()) {
        sliders.setAllToZero();
        return;
    }
    DefWindowProcA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}
