/*
 * Checks that QanWinCommandDlgC decodes WM_COMMAND into onCommand(id, control, notification) and
 * that doModal returns the value the dialog was ended with. RecordingDialog posts messages to
 * itself from onInitDialog, so they wait in the queue until the modal loop runs. The queued
 * messages are a menu-style command followed by a button click, or the same command followed by
 * the close box. The two runs show that commands reach onCommand in queue order and that closing
 * through the system menu sends no command.
 */
#include "plastiq/view/QanWinCommandDlg.h"

#include "MessagePump.h"
#include "ViewTestResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One decoded WM_COMMAND as onCommand received it; the tests compare each field with the value
// that was posted.
struct Command {
    int id;
    HWND control;
    int notification;
};

// Once up, sends itself a menu-style command (no control, notification 1), then clicks its
// button, or presses the close box; the button ends it with 7.
class RecordingDialog : public QanWinCommandDlgC {
public:
    // closeBox picks how the dialog ends: true presses the close box, false clicks the test
    // button.
    explicit RecordingDialog(bool closeBox) : QanWinCommandDlgC(IDD_TEST_DIALOG), closeBox_(closeBox) {}

    // PostMessageW rather than SendMessageW, so the messages run after the base's initialisation
    // and inside the modal loop, in this order: 4321 first, then the click or SC_CLOSE.
    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override
    {
        button = GetDlgItem(dialog, IDC_TEST_BUTTON);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(4321, 1), 0);
        if (closeBox_)
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageW(button, BM_CLICK, 0, 0);
        return QanWinCommandDlgC::onInitDialog(dialog, wParam, lParam);
    }
    // Every command is recorded before its id is checked, so ids the dialog does not handle also
    // appear in commands. Only the test button ends the dialog, with 7, and returns true.
    bool onCommand(HWND dialog, int id, HWND control, int notification) override
    {
        commands.push_back({id, control, notification});
        if (id != IDC_TEST_BUTTON)
            return false;
        EndDialog(dialog, 7);
        return true;
    }

    // Filled in onInitDialog so the test can check that the click's control handle is this
    // button's handle.
    HWND button = nullptr;
    std::vector<Command> commands;

private:
    // Read only in onInitDialog to choose between SC_CLOSE and BM_CLICK.
    bool closeBox_;
};

} // namespace

TEST(QanWinCommandDlg, CommandsArriveDecodedAndOtherMessagesReachTheBase)
{
    RecordingDialog clicked(false);
    EXPECT_EQ(clicked.doModal(testInstance(), nullptr), 7);
    // Two entries in posting order: the menu-style command with a null control and notification 1,
    // then the button's BN_CLICKED.
    ASSERT_EQ(clicked.commands.size(), 2u);
    EXPECT_EQ(clicked.commands[0].id, 4321);
    EXPECT_EQ(clicked.commands[0].control, nullptr);
    EXPECT_EQ(clicked.commands[0].notification, 1);
    EXPECT_EQ(clicked.commands[1].id, IDC_TEST_BUTTON);
    EXPECT_EQ(clicked.commands[1].control, clicked.button);
    EXPECT_EQ(clicked.commands[1].notification, BN_CLICKED);

    RecordingDialog closed(true);
    // The close box ends the dialog with 0 without any WM_COMMAND, so only the posted menu-style
    // command is recorded.
    EXPECT_EQ(closed.doModal(testInstance(), nullptr), 0);
    EXPECT_EQ(closed.commands.size(), 1u);
}
