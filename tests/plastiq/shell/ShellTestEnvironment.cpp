// What the program sets up at start-up for its dialogs: common controls and RichEdit 2.0.

#include "platform/win/ScopedLibrary.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

class ShellTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        richEdit_.reset(LoadLibraryW(L"riched20.dll"));
    }
    void TearDown() override { richEdit_.reset(); }

private:
    ScopedLibrary richEdit_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShellTestEnvironment);

} // namespace
