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

} // namespace

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer)
{
    qutSetMessageBoxPresenter([this](const QutMessageBoxRequest& box) {
        boxes_.push_back(box);
        return answer_;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    qutSetMessageBoxPresenter(failTest);
}
