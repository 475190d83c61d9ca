/*
 * Tests qanTakeEditedText on a real edit box. It returns the text only when a person typed it
 * since the program last set it, cut to the limit. It then clears that mark, so the same typing is
 * taken once.
 */
#include "plastiq/view/QanEditedText.h"

#include "EditTyping.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A limit of six: typing "123.4567" yields "123.45".
constexpr int textLimit = 6;

class QanEditedTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A visible top-level window gives the edit box a parent.
        host_ = CreateWindowExA(0, "static", "boxes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 80, nullptr, nullptr,
                                testInstance(), nullptr);
        edit_ = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL, 10, 10,
                                120, 20, host_, nullptr, testInstance(), nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    // Destroying the host also destroys its child edit box.
    void TearDown() override { DestroyWindow(host_); }

    HWND host_ = nullptr;
    HWND edit_ = nullptr;
};

} // namespace

TEST_F(QanEditedTextTest, OnlyTextTypedSinceTheProgramSetItIsTakenAndOnlyOnce)
{
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        std::optional<std::string> taken;
    };
    const Step steps[] = {
        // The program makes its boxes empty and then sets their texts.
        {"an empty box", [](HWND) {}, std::nullopt},
        {"a text the program set", [](HWND edit) { SetWindowTextA(edit, "23.50"); }, std::nullopt},
        {"typed", [](HWND edit) { typeOver(edit, "-3"); }, "-3"},
        {"the same typing taken again", [](HWND) {}, std::nullopt},
        {"typed, then shown again by the program",
         [](HWND edit) {
             // The program's SetWindowTextA after the typing clears the edited mark, so nothing is
             // taken.
             typeOver(edit, "7");
             SetWindowTextA(edit, "7.00");
         },
         std::nullopt},
        {"typed beyond the limit", [](HWND edit) { typeOver(edit, "123.4567"); }, "123.45"},
        {"typed over the text the program set with the same text",
         [](HWND edit) {
             // The typed text matches what the program set, but it was typed, so it still counts
             // as edited.
             SetWindowTextA(edit, "1.00");
             typeOver(edit, "1.00");
         },
         "1.00"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(edit_);
        // std::nullopt means nothing was taken.
        EXPECT_EQ(qanTakeEditedText(edit_, textLimit), step.taken);
    }
}
