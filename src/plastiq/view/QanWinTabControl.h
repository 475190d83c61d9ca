#pragma once
// A window that hosts one tab control inset by margins and hands its selection
// notifications to virtual handlers.

#include "plastiq/view/QanWinBasic.h"

class QanWinTabControlC : public QanWinBasicC {
public:
    explicit QanWinTabControlC(const std::string& className = defaultClassName);
    ~QanWinTabControlC() override;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    // Non-zero refuses the change of tab.
    virtual LRESULT onSelChanging(HWND window, WPARAM wParam, NMHDR* header);
    virtual LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header);
    void onSize(HWND window, UINT type, int cx, int cy) override;
    virtual LRESULT onNotify(HWND window, WPARAM wParam, NMHDR* header);

    int insertTab(int index, const std::wstring& label);
    int appendTab(const std::wstring& label);
    // Returns the previous selection.
    int setCurSel(int index);

    HWND tabWindow() const { return tabHwnd; }
    // The area inside the tab control where the selected tab's contents go: the window's client
    // rectangle less the margins, as the tab control reports its display area.
    RECT displayArea(HWND window) const;

protected:
    HWND tabHwnd = nullptr;
    int marginTop = 10;
    int marginLeft = 10;
    int marginBottom = 10;
    int marginRight = 10;
};
