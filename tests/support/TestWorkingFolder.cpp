// Every test of a program-side window test executable starts in the executable's own working
// folder: the file dialogs that tests answer move the process's current folder, as they do for
// a user, and the tests after them write and read their files by relative paths.

#include "plastiq/services/MorvaneWorkingFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class RestoreWorkingFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { folder_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { folder_.reset(); }

    std::optional<MorvaneWorkingFolderKeeper> folder_;
};

const auto* const kListener = [] {
    auto* listener = new RestoreWorkingFolder;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

} // namespace
