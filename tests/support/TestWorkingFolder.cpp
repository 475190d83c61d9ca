// Every test of a program-side window test executable starts in the executable's own working
// folder: the file dialogs that tests answer move the process's current folder, as they do for
// a user, and the tests after them write and read their files by relative paths.

#include <gtest/gtest.h>

#include <windows.h>

namespace {

class RestoreWorkingFolder : public ::testing::EmptyTestEventListener {
public:
    RestoreWorkingFolder() { kept_ = GetCurrentDirectoryW(MAX_PATH, folder_) - 1 < MAX_PATH - 1; }

private:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (kept_)
            SetCurrentDirectoryW(folder_);
    }

    wchar_t folder_[MAX_PATH] = {};
    bool kept_ = false;
};

const auto* const kListener = [] {
    auto* listener = new RestoreWorkingFolder;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

} // namespace
