// What the program sets up at start-up for its dialogs: common controls and RichEdit 2.0.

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
        richEdit_ = LoadLibraryW(L"riched20.dll");
    }
    void TearDown() override { FreeLibrary(richEdit_); }

private:
    HMODULE richEdit_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShellTestEnvironment);

} // namespace
