/*
 * Tests the message-box wrappers against a MessageBoxRecorder. While a recorder lives, each box is
 * kept with its owner, text, caption and type, and it is answered with the recorder's current
 * reply instead of being shown. Narrow text is kept widened. With no live recorder, a box fails
 * the test and returns IDCANCEL.
 */
#include "plastiq/util/QutMessageBox.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(QutMessageBox, ARecorderKeepsEachBoxAndAnswersAsTheTestSays)
{
    MessageBoxRecorder boxes(IDYES);
    HWND owner = GetDesktopWindow();
    EXPECT_EQ(qutMessageBoxA(owner, "Unable to load image!", "Error", MB_ICONERROR), IDYES);
    // The reply can change between boxes: only boxes after this line get IDCANCEL, and the first
    // box has already returned IDYES.
    boxes.answerWith(IDCANCEL);
    EXPECT_EQ(qutMessageBoxW(nullptr, L"Do you want to save?", L"Question", MB_YESNOCANCEL), IDCANCEL);

    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].owner, owner);
    EXPECT_EQ(boxes.boxes()[0].text, L"Unable to load image!");
    EXPECT_EQ(boxes.boxes()[0].caption, L"Error");
    EXPECT_EQ(boxes.boxes()[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(boxes.boxes()[1].text, L"Do you want to save?");
    EXPECT_EQ(boxes.boxes()[1].type, static_cast<UINT>(MB_YESNOCANCEL));
}

TEST(QutMessageBox, NarrowTextIsWidenedWithTheAnsiCodePage)
{
    MessageBoxRecorder boxes;
    // The test expects byte 0xE9 to widen to U+00E9, and a null caption to be kept as an empty
    // string.
    qutMessageBoxA(nullptr, "caf\xe9", nullptr, MB_OK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"caf\u00e9");
    EXPECT_EQ(boxes.boxes()[0].caption, L"");
}

// Outside a recorder a box fails the test and is cancelled at once instead of waiting for a
// person, also after a recorder ended.
TEST(QutMessageBox, AnUnexpectedBoxFailsTheTestInsteadOfWaiting)
{
    {
        // A recorder that has already been destroyed must no longer catch boxes.
        MessageBoxRecorder ended;
    }
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = qutMessageBoxA(nullptr, "Out of memory", "Likento Failed", MB_ICONERROR),
                            "unexpected message box \"Likento Failed\": Out of memory");
    EXPECT_EQ(answer, IDCANCEL);
}

} // namespace
