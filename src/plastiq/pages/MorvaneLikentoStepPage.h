#pragma once
// What the four step pages of the Likento wizard share: a child of the Likento page with the
// page font, created at the step rectangle and laid out again on every size change.

#include "plastiq/pages/MorvaneDib.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

class MorvaneLikentoStepPageC : public QanWinPageT<QanWinBasicC> {
public:
    explicit MorvaneLikentoStepPageC(const std::string& className) : QanWinPageT(className, false) {}

    bool create(HINSTANCE instance, HWND parent, const RECT& box);
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    // Lays the page out again for every size but a minimised one.
    void onSize(HWND window, UINT type, int cx, int cy) final;
    // Places the page's controls for its client size.
    virtual void layOut(HWND window, int width, int height) = 0;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    // Makes the page's controls; the font exists already.
    virtual bool createControls(HWND window) = 0;

protected:
    HWND makeControl(HWND window, const wchar_t* className, const std::wstring& text, DWORD style, int id);
    // A rich-text box showing the text with its web addresses as links (a read-only edit when
    // the rich-text library is missing).
    HWND makeLinkText(HWND window, const std::wstring& text, int id);
    // Height of the text wrapped at the width in the page font, with the edit box's margins.
    int wrappedTextHeight(HWND window, const std::wstring& text, int width) const;
    // Moves a text box to (0, top) at the full width and the text's height, at most `most`; the
    // scroll bar shows only when the text needs more.
    void placeText(HWND box, const std::wstring& text, int top, int width, int most) const;
    // Fills a box with a colour and draws the picture fitted and centred in it.
    static void drawFitted(HDC dc, const RECT& box, const MorvaneDib& picture, COLORREF background);
    ScopedFont font_;
};
