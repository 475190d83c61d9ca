#pragma once
// The right pane of the main window: a tab control with one tab per editing page. Selecting a tab
// tells the main window which menu to install.

#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"

#include <array>
#include <string>

class MorvaneTabMainWinC : public QanWinViewPageT<QanWinTabControlC> {
public:
    MorvaneTabMainWinC();
    ~MorvaneTabMainWinC() override;

    void getCreateParams(CREATESTRUCTA& params) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header) override;

    static constexpr int pageCount = 9;
    static constexpr int morphTab = 7;

    // The selected tab, -1 when none.
    int selectedTab() const;

private:
    void showSelectedPage(HWND window);

    HFONT tabFont_ = nullptr;
    std::array<std::wstring, pageCount> labels_;
    std::array<int, pageCount> tabIndexes_{};
};
