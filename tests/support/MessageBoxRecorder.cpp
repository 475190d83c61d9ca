/*
 * Keeps message boxes from blocking tests. A global environment installs a presenter that fails
 * the test and cancels; a recorder stores each box and answers as set, restoring the failing
 * presenter when it ends.
 */
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string narrow(const std::wstring& text)
{
    std::string result;
    for (wchar_t c : text)
        result += c < 128 ? static_cast<char>(c) : '?';
    return result;
}

int failTest(const QutMessageBoxRequest& box)
{
    ADD_FAILURE() << "unexpected message box \"" << narrow(box.caption) << "\": " << narrow(box.text);
    return IDCANCEL;
}

class FailOnMessageBox : public ::testing::Environment {
public:
    void SetUp() override { qutSetMessageBoxPresenter(failTest); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FailOnMessageBox);

int firstButtonOf(UINT type)
{
    // Any other button set, such as OK or OK/Cancel, answers OK.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

} // namespace

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer)
{
    qutSetMessageBoxPresenter([this](const QutMessageBoxRequest& box) {
        boxes_.push_back(box);
        // answer_ is read per box, so answerWith changes later answers; the sentinel 0 picks the
        // box's own first button.
        return answer_ == firstButton ? firstButtonOf(box.type) : answer_;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    qutSetMessageBoxPresenter(failTest);
}
