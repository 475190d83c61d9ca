#pragma once
// Message boxes in the program's tests. A test executable that links this support fails the
// running test on every box that no recorder expects and answers it with IDCANCEL, so no box
// ever waits under the test runner. Inside a recorder's scope the boxes are kept for the test
// to check and answered as the test says.

#include "plastiq/util/QutMessageBox.h"

#include <vector>

class MessageBoxRecorder {
public:
    // Answers each box with its first button (OK, Yes, Abort or Retry), as a hurried user does.
    static constexpr int firstButton = 0;

    explicit MessageBoxRecorder(int answer = IDOK);
    // Unexpected boxes fail the test again, also after a failed assertion left the scope.
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The button the next boxes are answered with.
    void answerWith(int answer) { answer_ = answer; }
    const std::vector<QutMessageBoxRequest>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    int answer_;
    std::vector<QutMessageBoxRequest> boxes_;
};
