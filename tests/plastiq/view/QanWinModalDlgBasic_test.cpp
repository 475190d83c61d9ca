/*
 * Checks the modal dialog base: doModal returns the value passed to EndDialog and centres the
 * dialog in the work area. It stores the instance in hinstance before onInitDialog returns, and it
 * calls onDestroy. TestDialog ends itself by posting a message from onInitDialog. Its dialogProc
 * turns the test button's command into EndDialog with 42 and passes every other message to the
 * base. The remaining cases cover ending through the close box, running the static dialog
 * procedure with no object attached, and a template id that does not exist.
 */
#include "plastiq/view/QanWinModalDlgBasic.h"

#include "MessagePump.h"
#include "ViewTestResources.h"

#include <gtest/gtest.h>

namespace {

// Presses its own button (or the close box) once it is up; the button ends it with 42.
class TestDialog : public QanWinModalDlgBasicC {
public:
    explicit TestDialog(int templateId, bool closeBox = false) : QanWinModalDlgBasicC(templateId), useCloseBox(closeBox)
    {}

    // The button's command is caught before the base sees it. The nonzero result of EndDialog is
    // returned as "handled".
    INT_PTR dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_TEST_BUTTON)
            return EndDialog(dialog, 42);
        return QanWinModalDlgBasicC::dialogProc(dialog, message, wParam, lParam);
    }
    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override
    {
        // The base runs first, so placed records the rectangle after the base has positioned the
        // dialog, and hinstance is already set.
        const INT_PTR result = QanWinModalDlgBasicC::onInitDialog(dialog, wParam, lParam);
        GetWindowRect(dialog, &placed);
        shownWith = hinstance;
        if (useCloseBox)
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
        return result;
    }
    // Does not call the base; it only records that destruction reached the object.
    void onDestroy(HWND) override { destroyed = true; }

    bool useCloseBox;
    RECT placed{};
    HINSTANCE shownWith = nullptr;
    bool destroyed = false;
};

} // namespace

TEST(QanWinModalDlgBasic, ShowsCentredAndReturnsTheEndValue)
{
    TestDialog dialog(IDD_TEST_DIALOG);
    EXPECT_EQ(dialog.doModal(testInstance(), nullptr), 42);
    EXPECT_EQ(dialog.shownWith, testInstance());
    EXPECT_TRUE(dialog.destroyed);

    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int w = dialog.placed.right - dialog.placed.left;
    const int h = dialog.placed.bottom - dialog.placed.top;
    // Centred in the work area: for a work area from 0 to 1920 and a dialog 400 wide, left is 0 +
    // (1920 - 400) / 2 = 760. The top follows the same formula.
    EXPECT_EQ(dialog.placed.left, work.left + (work.right - work.left - w) / 2);
    EXPECT_EQ(dialog.placed.top, work.top + (work.bottom - work.top - h) / 2);
}

TEST(QanWinModalDlgBasic, EndsWithZeroOnCloseWithoutObjectAndMinusOneWithoutTemplate)
{
    TestDialog closing(IDD_TEST_DIALOG, true);
    EXPECT_EQ(closing.doModal(testInstance(), nullptr), 0);

    // lParam is 0, so no object is attached to the dialog; the test expects it still to end and
    // return 0.
    EXPECT_EQ(DialogBoxParamW(testInstance(), MAKEINTRESOURCEW(IDD_TEST_DIALOG), nullptr,
                              QanWinModalDlgBasicC::staticDialogProc, 0),
              0);

    // 4321 names no template in the test resources, so doModal returns -1, as DialogBoxParam does
    // when it cannot create the dialog.
    TestDialog missing(4321);
    EXPECT_EQ(missing.doModal(testInstance(), nullptr), -1);
}

TEST(QanWinModalDlgBasic, ItemRectangleIsInDialogClientCoordinates)
{
    struct Measuring : TestDialog {
        Measuring() : TestDialog(IDD_TEST_DIALOG) {}
        // Measures inside onInitDialog, while the dialog and its OK button exist, and before
        // TestDialog posts the message that ends the dialog.
        INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override
        {
            getItemClientRect(dialog, IDOK, &item);
            client = childRectOf(GetDlgItem(dialog, IDOK));
            return TestDialog::onInitDialog(dialog, wParam, lParam);
        }
        // The reference rectangle is the OK button's rectangle as childRectInParent computes it,
        // which the test compares with getItemClientRect.
        static RECT childRectOf(HWND child) { return childRectInParent(child); }
        RECT item{};
        RECT client{};
    } dialog;
    dialog.doModal(testInstance(), nullptr);
    EXPECT_EQ(dialog.item.left, dialog.client.left);
    EXPECT_EQ(dialog.item.bottom, dialog.client.bottom);
    EXPECT_GT(dialog.item.right, dialog.item.left);
}
