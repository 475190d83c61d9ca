#include "plastiq/view/QanWinPage.h"

#include "plastiq/view/QanWin3dCSam.h"
#include "plastiq/view/QanWinTabControl.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Counts the registrations a create form asks for and can make them fail.
template <class Page>
class CountingPage : public Page {
public:
    template <class... Args>
    explicit CountingPage(Args&&... args) : Page(std::forward<Args>(args)...)
    {}

    bool registerClass(HINSTANCE instance) override
    {
        ++registerCount;
        return refuseRegistration ? false : Page::registerClass(instance);
    }

    int registerCount = 0;
    bool refuseRegistration = false;
};

using PlainViewPage = CountingPage<QanWinViewPageT<QanWinBasicC>>;
using TabViewPage = CountingPage<QanWinViewPageT<QanWinTabControlC>>;
using TextPage = CountingPage<QanWinTextPageC>;
using FlagPage = CountingPage<QanWinFlagPageC>;

// A hidden top-level window that the pages are created in, as the tab host would hold them.
class PageParent : public QanWinBasicC {
public:
    PageParent() : QanWinBasicC("QanTestPageParent", false)
    {
        title = "Pages";
        registerAndCreate(testInstance(), nullptr, 0, 0, 400, 300);
    }
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }
};

void expectChildPage(HWND page, HWND parent, const RECT& wanted)
{
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), parent);
    const LONG_PTR style = GetWindowLongPtrA(page, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongPtrA(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, WS_EX_CONTROLPARENT);
    EXPECT_EQ(GetWindowTextLengthA(page), 0);
    const RECT placed = childRectInParent(page);
    EXPECT_EQ(placed.left, wanted.left);
    EXPECT_EQ(placed.top, wanted.top);
    EXPECT_EQ(placed.right, wanted.right);
    EXPECT_EQ(placed.bottom, wanted.bottom);
}

} // namespace

TEST(QanWinPage, ViewPagesNeedTheViewAndAreChildrenThatSurviveRecreation)
{
    PageParent parent;
    ASSERT_NE(parent.handle(), nullptr);
    QanWin3dCSamC view(false);
    PlainViewPage plain(false);
    TabViewPage tabbed;

    // The view is tested before anything else: no registration, no window, nothing stored.
    EXPECT_FALSE(plain.create(nullptr, testInstance(), parent.handle(), 5, 6, 200, 100));
    EXPECT_FALSE(tabbed.create(nullptr, testInstance(), parent.handle(), 5, 6, 200, 100));
    EXPECT_EQ(plain.registerCount + tabbed.registerCount, 0);
    EXPECT_EQ(plain.handle(), nullptr);
    EXPECT_EQ(plain.attachedView(), nullptr);

    ASSERT_TRUE(plain.create(&view, testInstance(), parent.handle(), 5, 6, 200, 100));
    expectChildPage(plain.handle(), parent.handle(), RECT{5, 6, 205, 106});
    EXPECT_EQ(plain.attachedView(), &view);
    ASSERT_TRUE(tabbed.create(&view, testInstance(), parent.handle(), 10, 20, 300, 200));
    expectChildPage(tabbed.handle(), parent.handle(), RECT{10, 20, 310, 220});
    // The tab-control base still builds its own child inside the page.
    EXPECT_EQ(GetParent(tabbed.tabWindow()), tabbed.handle());

    // Closed when another tab is selected, created again when its tab comes back; what the
    // object was told (its view, its layout unit) stays.
    plain.setLayoutUnit(12);
    plain.close();
    pumpMessages();
    EXPECT_EQ(plain.handle(), nullptr);
    ASSERT_TRUE(plain.create(&view, testInstance(), parent.handle(), 0, 0, 150, 120));
    expectChildPage(plain.handle(), parent.handle(), RECT{0, 0, 150, 120});
    EXPECT_EQ(plain.registerCount, 2);
    EXPECT_EQ(plain.attachedView(), &view);
    EXPECT_EQ(plain.layoutUnitPixels(), 12);
    EXPECT_EQ(tabbed.layoutUnitPixels(), 16);
}

TEST(QanWinPage, ExtraArgumentsAreStoredBeforeRegistrationAndCreation)
{
    PageParent parent;
    QanWin3dCSamC view(false);

    // The text is copied first, so a page refused for want of a view still holds it.
    TextPage text(false);
    EXPECT_FALSE(text.create(nullptr, testInstance(), parent.handle(), 0, 0, 100, 100, "first"));
    EXPECT_EQ(text.text(), "first");
    EXPECT_EQ(text.handle(), nullptr);
    ASSERT_TRUE(text.create(&view, testInstance(), parent.handle(), 1, 2, 100, 80, "second"));
    EXPECT_EQ(text.text(), "second");
    expectChildPage(text.handle(), parent.handle(), RECT{1, 2, 101, 82});

    // The flag form needs no view; the flag is stored even when registration fails.
    FlagPage flagged(false);
    flagged.refuseRegistration = true;
    EXPECT_FALSE(flagged.create(testInstance(), parent.handle(), 0, 0, 100, 100, true));
    EXPECT_TRUE(flagged.flag());
    EXPECT_EQ(flagged.handle(), nullptr);
    flagged.refuseRegistration = false;
    ASSERT_TRUE(flagged.create(testInstance(), parent.handle(), 3, 4, 90, 60, false));
    EXPECT_FALSE(flagged.flag());
    expectChildPage(flagged.handle(), parent.handle(), RECT{3, 4, 93, 64});

    // A refused registration creates nothing for the view forms either.
    PlainViewPage refused(false);
    refused.refuseRegistration = true;
    EXPECT_FALSE(refused.create(&view, testInstance(), parent.handle(), 0, 0, 100, 100));
    EXPECT_EQ(refused.handle(), nullptr);
    EXPECT_EQ(refused.attachedView(), &view);
}
