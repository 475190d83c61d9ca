// The main window's part of the start-up: checks, layout, placement, the message loop and what
// is stored after it.

#include "plastiq/shell/MorvaneMainWin.h"

#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneLogoDlg.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/shell/MorvaneStartupExit.h"
#include "plastiq/util/QutStrings.h"
#include "platform/win/ScopedLibrary.h"

#include <commctrl.h>

#include <cstdlib>

// A function-local static, so the splash is created on first use and shared by every caller.
MorvaneLogoDlgC& morvaneSplash()
{
    static MorvaneLogoDlgC splash;
    return splash;
}

namespace {

int failStartup(const char* text)
{
    // The splash is closed first so that the error box is not left beneath it. The returned code
    // becomes run's exit code.
    morvaneSplash().close();
    morvaneMessageBox(nullptr, text, "Error", MB_ICONERROR);
    return morvaneExitStartupFailed;
}

void readCharSet(HINSTANCE instance)
{
    std::wstring text;
    // The character set comes from a string resource holding decimal text. Text that is empty or
    // not a number gives 0, and the value is narrowed to unsigned char.
    qutLoadStringResource(instance, MORVANE_STRING_CHARSET, text);
    morvaneSetUiCharSet(static_cast<unsigned char>(std::wcstol(text.c_str(), nullptr, 10)));
}

// The stored restored rectangle, each value on its own; the position is moved back onto the work
// area when it lies outside it, so the window never opens out of sight.
RECT windowPlacement(const RECT& work)
{
    // These defaults are the work-area origin and the system's default size. They stay in place
    // for any value that the settings do not supply.
    int x = work.left;
    int y = work.top;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    morvaneReadWindowPos(&x, &y, &width, &height);
    // A stored size of zero or less falls back to the default size.
    if (width != CW_USEDEFAULT && width <= 0)
        width = CW_USEDEFAULT;
    if (height != CW_USEDEFAULT && height <= 0)
        height = CW_USEDEFAULT;
    if (x < work.left)
        x = work.left;
    if (y < work.top)
        y = work.top;
    // A position past the right edge is pulled back so the window ends at that edge. For example,
    // with a work area of 0..1280, x = 1500 and width 800, x becomes 480. With the default width,
    // x becomes the edge itself.
    if (x >= work.right)
        x = work.right - (width == CW_USEDEFAULT ? 0 : std::min(width, static_cast<int>(work.right - work.left)));
    if (y >= work.bottom)
        y = work.bottom - (height == CW_USEDEFAULT ? 0 : std::min(height, static_cast<int>(work.bottom - work.top)));
    if (x < work.left)
        x = work.left;
    if (y < work.top)
        y = work.top;
    // right and bottom carry the width and height, not edges, and create receives them that way.
    return RECT{x, y, width, height};
}

} // namespace

int MorvaneMainWinC::run(HINSTANCE instance, int showCommand)
{
    // The model must already hold parts, which loadStartupModelSet provides, before any window is
    // made.
    if (model_.partCount() == 0)
        return failStartup("Model data not loaded!");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    if (!InitCommonControlsEx(&controls))
        return failStartup("Unable to initialize Common controls");
    // The rich-edit library of the text dialogs, loaded for the run.
    const ScopedLibrary richEdit(LoadLibraryA("RichEd20.dll"));
    if (!richEdit)
        return failStartup("Unable to load RichEd20.dll.");
    if (instance == nullptr)
        instance = GetModuleHandleA(nullptr);
    readCharSet(instance);

    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The layout is chosen from the work-area width alone. No layout is returned when the work
    // area is too narrow.
    const std::optional<MorvaneLayoutClass> layout = morvaneLayoutForWorkAreaWidth(work.right - work.left);
    if (!layout)
        return failStartup("Screen resolution needs to be at least 800x600");
    morvaneSetLayout(*layout);
    layoutUnit_ = layout->unit;

    const RECT placement = windowPlacement(work);
    int splitter = 0;
    // The splitter is moved only when a stored value can be read.
    if (morvaneReadSplitterV(&splitter))
        setSplitPosition(splitter);
    morvaneSplash().close();

    // Failures to register or create the window return without a message box.
    if (!registerClass(instance) ||
        !create(instance, nullptr, placement.left, placement.top, placement.right, placement.bottom))
        return morvaneExitStartupFailed;
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);

    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(MORVANE_ACCELERATORS));
    MSG message{};
    BOOL got;
    // GetMessageA returns 0 on WM_QUIT, whose wParam then becomes the exit code. It returns -1 on
    // error, which ends the loop with the loop-failure code.
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            message.wParam = morvaneExitMessageLoopFailed;
            break;
        }
        // Accelerators are tried first, then dialog navigation in the left pane and then in the
        // tab host. A message that any of them handles is not dispatched again.
        if ((hwnd != nullptr && TranslateAcceleratorA(hwnd, accelerators, &message)) ||
            leftPane_.isDialogMessage(&message) || tabHost_.isDialogMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // After the loop ends, the model set, its visible parts and the recent files are stored for
    // the next start.
    saveModelSetState();
    morvaneWriteRecentFiles(recentFiles_);
    return static_cast<int>(message.wParam);
}
