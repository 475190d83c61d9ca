// The program's entry: the platform check, the splash, the model files named on the command line
// or the start-up model set, then the main window's message loop.

#include "plastiq/shell/MorvaneCommandLine.h"
#include "plastiq/shell/MorvaneLogoDlg.h"
#include "plastiq/shell/MorvaneMainWin.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/shell/MorvaneStartupExit.h"

#include <commctrl.h>

namespace {

bool isNtPlatform()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    // Only NT-family platform ids pass. If GetVersionExA itself fails, the platform is refused
    // too.
    return GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS &&
           version.dwPlatformId != VER_PLATFORM_WIN32s;
}

int refuse(const std::string& text)
{
    // The splash is closed first so that it does not cover the error box.
    morvaneSplash().close();
    morvaneMessageBox(nullptr, text, "Error", MB_ICONERROR);
    return morvaneExitStartupFailed;
}

bool loadGroup(MorvaneMainWinC& mainWindow, const MorvanePartGroup& group)
{
    return mainWindow.loadPart(group.tri, group.egm, group.bmp, group.egt, {}, group.qim, false);
}

// Loads what the command line names; a failure has been shown when this returns false.
int loadCommandLine(MorvaneMainWinC& mainWindow, const std::string& commandLine)
{
    const MorvaneCommandLinePlan plan =
        morvaneClassifyCommandLine(morvaneSplitCommandLine(commandLine), morvaneFileKind);
    if (!plan.keywordFile.empty())
        mainWindow.setModelSetFile(plan.keywordFile);
    if (!plan.controlFile.empty())
        mainWindow.loadControlFile(plan.controlFile);
    // Groups named before the error are still loaded. Example: an error after the second group
    // loads those two groups and then shows the error.
    const size_t loadable = plan.error.empty() ? plan.groups.size() : plan.groupsBeforeError;
    for (size_t i = 0; i < loadable; ++i)
        if (!loadGroup(mainWindow, plan.groups[i])) {
            // The splash is closed and the start-up failure code returned without another message
            // box.
            morvaneSplash().close();
            return morvaneExitStartupFailed;
        }
    if (!plan.error.empty())
        return refuse(plan.error);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    if (!isNtPlatform()) {
        morvaneMessageBox(nullptr, "Morvane Plastiq requires Windows NT/2000/XP or later.", "Morvane Plastiq",
                          MB_ICONERROR);
        return morvaneExitWrongPlatform;
    }
    // Common controls are initialized before any window that holds a trackbar or a combo box is
    // made.
    InitCommonControls();
    MorvaneMainWinC mainWindow;
    morvaneSplash().show(instance, nullptr);

    const std::string line = commandLine != nullptr ? commandLine : "";
    // A command line with no arguments loads the start-up model set instead.
    if (morvaneSplitCommandLine(line).empty()) {
        if (!mainWindow.loadStartupModelSet()) {
            morvaneSplash().close();
            return morvaneExitStartupFailed;
        }
    } else if (const int failed = loadCommandLine(mainWindow, line); failed != 0) {
        return failed;
    }
    // The message loop's result becomes the process exit code.
    return mainWindow.run(instance, showCommand);
}
