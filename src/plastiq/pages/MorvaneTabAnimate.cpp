/*
 * Builds the Morph page: a slider list above a Set All To Zero button, both placed by
 * computeLayout from layoutUnit_ when the page is created and again on each resize. The list's
 * fonts are set in getCreateParams, before any window exists. Mouse-wheel messages to the page go
 * to the list, and the button's command goes to the list's setAllToZero.
 */
#include "plastiq/pages/MorvaneTabAnimate.h"

#include "plastiq/layout/PageFonts.h"

namespace {

constexpr int firstSliderId = 1750;

} // namespace

MorvaneTabAnimateC::MorvaneTabAnimateC() : QanWinViewPageT("MorvaneTabAnimate", false), sliders_(firstSliderId)
{}

void MorvaneTabAnimateC::getCreateParams(CREATESTRUCTA& params)
{
    QanWinViewPageT::getCreateParams(params);
    sliders_.setFonts(morvaneSliderRowFontHeight(layoutUnit_), layoutUnit_);
}

LRESULT MorvaneTabAnimateC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEWHEEL)
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    // The wheel scrolls the list from anywhere on the page; with the list closed the message is
    // dropped and 0 returned.
    return sliders_.isOpen() ? SendMessageA(sliders_.handle(), message, wParam, lParam) : 0;
}

void MorvaneTabAnimateC::computeLayout(HWND window)
{
    const int u = layoutUnit_;
    RECT c;
    GetClientRect(window, &c);
    // b is the button height. With u = 10 and a client height of 300: b = 15, the list runs from
    // 10 to 265, and the button from 275 to 290, leaving a gap of u between them and u at the
    // bottom.
    const int b = 3 * u / 2;
    // The button is as wide as its label plus 15 pixels, so onCreate must load zeroLabel_ before
    // calling this.
    const int w = morvaneTextWidth(window, pageFont_.get(), zeroLabel_) + 15;
    SetRect(&listBox_, c.left + u, c.top + u, c.right - u, c.top + u + (c.bottom - c.top - 3 * u - b));
    SetRect(&zeroBox_, c.left + u, c.bottom - u - b, c.left + u + w, c.bottom - u);
}

bool MorvaneTabAnimateC::onCreate(HWND window, CREATESTRUCTA*)
{
    pageFont_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!pageFont_)
        return false;
    // The resource string replaces the default label before the layout measures it.
    zeroLabel_ = morvaneString(hinstance, 113);
    computeLayout(window);
    if (!sliders_.create(view_, hinstance, window, listBox_.left, listBox_.top, listBox_.right - listBox_.left,
                         listBox_.bottom - listBox_.top))
        return false;
    zeroButton_ = CreateWindowExW(0, L"button", zeroLabel_.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, zeroBox_.left,
                                  zeroBox_.top, zeroBox_.right - zeroBox_.left, zeroBox_.bottom - zeroBox_.top, window,
                                  morvaneControlId(setAllToZeroId), hinstance, nullptr);
    if (zeroButton_ == nullptr)
        return false;
    SendMessageW(zeroButton_, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_.get()), TRUE);
    return true;
}

void MorvaneTabAnimateC::onDestroy(HWND window)
{
    // The button and the list go before the font they use is released.
    destroyWindowHandle(&zeroButton_);
    sliders_.close();
    pageFont_.reset();
    QanWinBasicC::onDestroy(window);
}

void MorvaneTabAnimateC::onSize(HWND window, UINT type, int, int)
{
    // A minimized page has no useful client area, so the controls keep their last places.
    if (type == SIZE_MINIMIZED)
        return;
    computeLayout(window);
    MoveWindow(zeroButton_, zeroBox_.left, zeroBox_.top, zeroBox_.right - zeroBox_.left, zeroBox_.bottom - zeroBox_.top,
               TRUE);
    if (sliders_.isOpen())
        MoveWindow(sliders_.handle(), listBox_.left, listBox_.top, listBox_.right - listBox_.left,
                   listBox_.bottom - listBox_.top, TRUE);
}

void MorvaneTabAnimateC::onCommand(HWND window, int id, HWND control, int code)
{
    // Without an open list the command falls through to the base page.
    if (id == setAllToZeroId && sliders_.isOpen()) {
        sliders_.setAllToZero();
        return;
    }
    QanWinBasicC::onCommand(window, id, control, code);
}
