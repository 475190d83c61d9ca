/*
 * Tests the tab-control host through a subclass that counts selection-changing and
 * selection-changed notifications and can refuse every change. Each test opens a hidden popup,
 * then checks the tab control's 10-pixel margin across a resize, adds, inserts and selects tabs,
 * and clicks a tab to see whether a refusal holds.
 */
#include "plastiq/view/QanWinTabControl.h"

#include "ClickTab.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

class TestTabHost : public QanWinTabControlC {
public:
    explicit TestTabHost(bool refuse) : QanWinTabControlC("QanTestTabHost"), refuseChanges(refuse) {}

    // A nonzero answer to the changing notification keeps the current tab selected.
    LRESULT onSelChanging(HWND, WPARAM, NMHDR*) override
    {
        ++changingCount;
        return refuseChanges ? 1 : 0;
    }
    LRESULT onSelChange(HWND, WPARAM, NMHDR*) override
    {
        ++changeCount;
        return 0;
    }
    // Hidden windows: Wine creates and destroys them without waiting on the display.
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }

    // TCM_GETCURSEL gives -1 when no tab is selected.
    int selection() const { return static_cast<int>(SendMessageA(tabHwnd, TCM_GETCURSEL, 0, 0)); }

    bool refuseChanges;
    int changingCount = 0;
    int changeCount = 0;
};

} // namespace

TEST(QanWinTabControl, HostsTheTabControlInsideItsMargins)
{
    TestTabHost host(false);
    ASSERT_TRUE(host.registerAndCreate(testInstance(), nullptr, 0, 0, 320, 240));
    RECT tab = childRectInParent(host.tabWindow());
    // 10-pixel margins: a 320 x 240 host puts the tab control at 10..310 by 10..230.
    EXPECT_EQ(tab.left, 10);
    EXPECT_EQ(tab.top, 10);
    EXPECT_EQ(tab.right, 310);
    EXPECT_EQ(tab.bottom, 230);

    SetWindowPos(host.handle(), nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
    tab = childRectInParent(host.tabWindow());
    EXPECT_EQ(tab.right, 390);
    EXPECT_EQ(tab.bottom, 290);

    EXPECT_EQ(host.appendTab(L"Generate"), 0);
    EXPECT_EQ(host.appendTab(L"Shape"), 1);
    // Inserting at 0 pushes "Generate" to index 1.
    EXPECT_EQ(host.insertTab(0, L"View"), 0);
    wchar_t label[16] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = label;
    item.cchTextMax = 16;
    SendMessageW(host.tabWindow(), TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(label, L"Generate");

    host.setCurSel(2);
    // setCurSel returns the previous selection, here 2.
    EXPECT_EQ(host.setCurSel(1), 2);

    HWND tabWindow = host.tabWindow();
    host.close();
    // close destroys the tab control and clears its handle.
    EXPECT_EQ(host.tabWindow(), nullptr);
    EXPECT_FALSE(IsWindow(tabWindow));
}

TEST(QanWinTabControl, SelectionChangesCanBeRefused)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refusing" : "allowing");
        TestTabHost host(refuse);
        ASSERT_TRUE(host.registerAndCreate(testInstance(), nullptr, 0, 0, 320, 240));
        host.appendTab(L"One");
        host.appendTab(L"Two");
        // Changing is counted for every click; change only when it was allowed.
        clickTab(host.tabWindow(), 1);
        EXPECT_EQ(host.changingCount, 1);
        EXPECT_EQ(host.changeCount, refuse ? 0 : 1);
        EXPECT_EQ(host.selection(), refuse ? 0 : 1);
    }
}
