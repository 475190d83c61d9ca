/*
 * Base of the Likento step pages: it creates the page window and its font, calls the subclass's
 * createControls, then lays the page out with layOut on creation and on every size change that is
 * not a minimise. The helpers make font-bearing controls and rich-text boxes, measure wrapped text
 * so placeText can size a box and decide on its scroll bar, and draw a DIB fitted in a rectangle.
 * windowProc hands link clicks in the rich-text boxes to morvaneHandleLinkClick.
 */
#include "plastiq/pages/MorvaneLikentoStepPage.h"

#include "plastiq/pages/LikentoView.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MorvaneRichText.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedSelection.h"

#include <richedit.h>

#include <algorithm>

bool MorvaneLikentoStepPageC::create(HINSTANCE instance, HWND parent, const RECT& box)
{
    // Converts the rectangle to position and size for the page's registration and creation.
    return registerAndCreatePage(instance, parent, box.left, box.top, box.right - box.left, box.bottom - box.top);
}

LRESULT MorvaneLikentoStepPageC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    // The rich-text boxes' links open only as web or mail addresses.
    return morvaneHandleLinkClick(window, lParam) ? 1 : 0;
}

bool MorvaneLikentoStepPageC::onCreate(HWND window, CREATESTRUCTA*)
{
    // hwnd is set before the controls exist, since wrappedTextHeight, called through placeText
    // during layout, measures in this window.
    hwnd = window;
    // The font comes first because each control made in createControls gets it.
    font_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!font_ || !createControls(window))
        return false;
    RECT client;
    GetClientRect(window, &client);
    layOut(window, client.right, client.bottom);
    return true;
}

void MorvaneLikentoStepPageC::onSize(HWND window, UINT type, int cx, int cy)
{
    // A minimise would report a zero size and collapse the layout.
    if (type != SIZE_MINIMIZED)
        layOut(window, cx, cy);
}

void MorvaneLikentoStepPageC::onDestroy(HWND)
{
    font_.reset();
    forgetWindow();
}

void MorvaneLikentoStepPageC::onPaint(HWND window)
{
    // Takes the paint DC and draws nothing of its own.
    const ScopedPaintDc paint(window);
}

void MorvaneLikentoStepPageC::onCommand(HWND, int, HWND, int)
{}

HWND MorvaneLikentoStepPageC::makeControl(HWND window, const wchar_t* className, const std::wstring& text, DWORD style,
                                          int id)
{
    // The 10x10 size is a placeholder; layOut gives every control its place.
    HWND control = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window,
                                   morvaneControlId(id), hinstance, nullptr);
    if (control != nullptr)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

HWND MorvaneLikentoStepPageC::makeLinkText(HWND window, const std::wstring& text, int id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    HWND box =
        CreateWindowExW(0, L"RichEdit20W", L"", style, 0, 0, 10, 10, window, morvaneControlId(id), hinstance, nullptr);
    // Without the rich-text class a plain read-only edit shows the text, with no links.
    if (box == nullptr)
        return makeControl(window, L"edit", text, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, id);
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(box, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    SendMessageW(box, EM_AUTOURLDETECT, TRUE, 0);
    // Adds ENM_LINK to the box's event mask so link clicks reach windowProc as WM_NOTIFY.
    SendMessageW(box, EM_SETEVENTMASK, 0, SendMessageW(box, EM_GETEVENTMASK, 0, 0) | ENM_LINK);
    // Automatic URL detection is on before the text is set, so the text's addresses become links.
    SetWindowTextW(box, text.c_str());
    return box;
}

int MorvaneLikentoStepPageC::wrappedTextHeight(HWND window, const std::wstring& text, int width) const
{
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    const ScopedSelection selected(dc.get(), font_.get());
    // The edit boxes keep a few pixels of margin on each side and wrap inside them.
    RECT box{0, 0, width - 8 - GetSystemMetrics(SM_CXVSCROLL), 0};
    DrawTextW(dc.get(), text.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    // Six pixels are added for the box's top and bottom margins.
    return box.bottom + 6;
}

void MorvaneLikentoStepPageC::drawFitted(HDC dc, const RECT& box, const MorvaneDib& picture, COLORREF background)
{
    const ScopedBrush brush(CreateSolidBrush(background));
    FillRect(dc, &box, brush.get());
    const int bw = box.right - box.left;
    const int bh = box.bottom - box.top;
    const LikentoPictureSize size = likentoFitPicture(picture.width(), picture.height(), bw, bh);
    picture.draw(dc, box.left + (bw - size.width) / 2, box.top + (bh - size.height) / 2, size.width, size.height);
}

void MorvaneLikentoStepPageC::placeText(HWND box, const std::wstring& text, int top, int width, int most) const
{
    const int wanted = wrappedTextHeight(hwnd, text, width);
    // The scroll bar shows only when the text needs more than `most`.
    ShowScrollBar(box, SB_VERT, wanted > most);
    // Never taller than `most`, and never negative when `most` is below 0.
    MoveWindow(box, 0, top, width, std::max(0, std::min(wanted, most)), TRUE);
}
