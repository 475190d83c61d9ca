/*
 * Starts the program afresh for each test with all stored state forgotten, finds its main window
 * and tab host, and closes it without saving afterwards; page lookup and selection go through that
 * tab host.
 */
#include "PlastiqWindowTest.h"

#include "ProgramWindows.h"

void PlastiqWindowTest::SetUp()
{
    PlastiqProcess::forgetEverything();
    plastiq_ = std::make_unique<PlastiqProcess>("");
    window_ = plastiq_->waitForMainWindow();
    ASSERT_NE(window_, nullptr);
    tabHost_ = findChildOfClass(window_, "MorvaneTabMainWinClass");
    ASSERT_NE(tabHost_, nullptr);
}

void PlastiqWindowTest::TearDown()
{
    // Skipped when the start gave no main window, so a failed start has nothing to close.
    if (window_ != nullptr) {
        EXPECT_EQ(plastiq_->closeWithoutSaving(window_), 0);
    }
}

HWND PlastiqWindowTest::page() const
{
    return shownPage(tabHost_);
}

void PlastiqWindowTest::selectPage(int tab, int subTab)
{
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tab));
    selectSubTab(tabHost_, subTab);
}
