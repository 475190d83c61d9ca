#pragma once
// What the four step pages of the Likento wizard share: a child of the Likento page with the
// page font, created at the step rectangle and laid out again on every size change.

#include "plastiq/view/QanWinPage.h"

class MorvaneLikentoStepPageC : public QanWinPageT<QanWinBasicC> {
public:
    explicit MorvaneLikentoStepPageC(const std::string& className) : QanWinPageT(className, false) {}
    ~MorvaneLikentoStepPageC() override;

    bool create(HINSTANCE instance, HWND parent, const RECT& box);
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    virtual void onSize(HWND window, UINT type, int cx, int cy) = 0;
    virtual void onPaint(HWND window);
    virtual void onCommand(HWND window, int id, HWND control, int code);
    // Makes the page's controls; the font exists already.
    virtual bool createControls(HWND window) = 0;

protected:
    HWND makeControl(HWND window, const wchar_t* className, const std::wstring& text, DWORD style, int id);
    HFONT font_ = nullptr;
};
