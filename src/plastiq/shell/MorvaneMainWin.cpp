/*
 * Implements the main window as a two-pane splitter, with the left pane at index 0 and the tab
 * host at index 1. The constructor links the model to the graphics and gives the view and tween
 * pages callbacks for the background dialog and the stored open folder. registerClass and
 * getCreateParams set the class, the menu, the layout unit and a default size. WM_CREATE then runs
 * the base splitter's creation and loads settings, the undo ring and the recent files. Destruction
 * saves the splitter position and closes both panes.
 */
#include "plastiq/shell/MorvaneMainWin.h"

#include "common/FilePaths.h"
#include "plastiq/util/InternalError.h"
#include "plastiq/shell/MorvaneAboutDlg.h"
#include "plastiq/shell/MorvaneBackgroundDlg.h"
#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/shell/MorvaneScreenDepth.h"
#include "plastiq/services/MorvaneSettings.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr const char* lowColourWarning =
    "Your current display mode is less than 24 bit colour.\r\nYou may experience problems viewing the face.\r\n"
    "For best results, change your video settings to use 24 or 32\r\nbit colour: Right click on the desktop, "
    "select 'Properties', then \r\nselect the 'Settings' tab.\r\n\r\nShut down and restart Morvane Plastiq for "
    "the changes to\r\ncome into effect.\r\n";

} // namespace

MorvaneMainWinC::MorvaneMainWinC() : QanWinSpliterC(1, "MorvaneMainWinClass", true), leftPane_(&model_)
{
    internalErrorSetProgramName(programTitle);
    model_.setGraphics(&graphics_);
    tabHost_.viewPage().setShellServices({
        [this](HWND owner, QanWin3dCSamC* view) {
            MorvaneDisplayBackgroundModalDlgC dialog(view);
            dialog.doModal(hinstance, owner);
        },
        {morvaneReadOpenPath, morvaneWriteOpenPath},
    });
    tabHost_.tweenPage().setOpenFolderSetting({morvaneReadOpenPath, morvaneWriteOpenPath});
}

MorvaneMainWinC::~MorvaneMainWinC()
{
    // Closes the panes only while the window still exists. When WM_DESTROY has already run,
    // onDestroy has closed them.
    if (isOpen())
        closePanes(hwnd);
    close();
}

bool MorvaneMainWinC::registerShellClass(QanWinBasicC& window, HINSTANCE instance)
{
    WNDCLASSA existing{};
    const std::string& name = window.windowClassName();
    // A class already registered for this instance counts as success, so the main window and the
    // left pane can both call this.
    if (GetClassInfoA(instance, name.c_str(), &existing))
        return true;
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = QanWinBasicC::staticWndProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(MORVANE_ICON_MAIN));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = name.c_str();
    return RegisterClassA(&windowClass) != 0;
}

bool MorvaneMainWinC::registerClass(HINSTANCE instance)
{
    return registerShellClass(*this, instance);
}

void MorvaneMainWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = programTitle;
    params.dwExStyle = WS_EX_OVERLAPPEDWINDOW;
    params.hMenu = LoadMenuA(params.hInstance, MAKEINTRESOURCEA(MORVANE_MENU_WITH_EDIT));
    if (params.hMenu != nullptr)
        prepareMenu(params.hMenu);
    // With the default unit of 16, the view options get 16 and 15.
    leftPane_.viewOptions().setUnits(layoutUnit_, layoutUnit_ - 1);
    tabHost_.setLayoutUnit(layoutUnit_);
    // A default width or height replaces both with the minimum track size. If computeMinTrackSize
    // fails, the defaults stay.
    if (params.cx == CW_USEDEFAULT || params.cy == CW_USEDEFAULT) {
        int width = 0;
        int height = 0;
        if (computeMinTrackSize(&width, &height, static_cast<DWORD>(params.style), params.dwExStyle,
                                params.hMenu != nullptr)) {
            params.cx = width;
            params.cy = height;
        }
    }
}

bool MorvaneMainWinC::createPane(HWND parent, int index)
{
    const int bar = barThickness();
    const int half = bar / 2;
    RECT client;
    GetClientRect(parent, &client);
    const MorvaneLayoutClass& layout = morvaneLayout();
    int leftWidth = layout.display.width;
    int leftHeight = bar + layout.viewOptions.height + layout.display.height;
    paneMinSize(0, &leftWidth, &leftHeight);
    int rightWidth = 0;
    int rightHeight = 0;
    paneMinSize(1, &rightWidth, &rightHeight);
    // The panes are at least as tall as the client, and taller when a pane's minimum height
    // exceeds it.
    const int height = std::max({leftHeight, rightHeight, static_cast<int>(client.bottom)});

    // The right pane keeps its minimum width unless the left one cannot keep its own.
    int x = verticalBarPosition();
    // Example: bar 6 (half 3), client width 1000, saved bar at 900, right minimum 300. Since 1000
    // - 900 - 3 = 97 < 300, the bar moves to 697. A left minimum of 400 still fits because 697 - 3
    // = 694.
    if (client.right - x - half < rightWidth)
        x = client.right - rightWidth - half;
    if (x - half < leftWidth)
        x = half + leftWidth;
    vBarPos = x;

    if (index == 0)
        return leftPane_.createAtSavedSplit(hinstance, parent, 0, 0, x - half, height);
    if (index == 1) {
        // Continuing the example, the tab host starts at 694 + 6 = 700, with width max(300, 1000 -
        // 700) = 300.
        const int left = x - half + bar;
        return tabHost_.create(&leftPane_.display(), hinstance, parent, left, 0,
                               std::max(rightWidth, static_cast<int>(client.right) - left), height);
    }
    return false;
}

HWND MorvaneMainWinC::paneWindow(int index)
{
    if (index == 0)
        return leftPane_.handle();
    if (index == 1)
        return tabHost_.handle();
    return nullptr;
}

bool MorvaneMainWinC::paneMinSize(int index, int* width, int* height)
{
    if (index == 0)
        return leftPane_.computeMinTrackSize(width, height, MorvaneLeftWinC::style, 0, false);
    if (index == 1) {
        *width = morvaneLayout().tabHost.width;
        *height = morvaneLayout().tabHost.height;
        return true;
    }
    return false;
}

void MorvaneMainWinC::onGetMinMaxInfo(HWND window, MINMAXINFO* info)
{
    QanWinSpliterC::onGetMinMaxInfo(window, info);
}

LRESULT MorvaneMainWinC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        DragAcceptFiles(window, TRUE);
        return onCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
        DragAcceptFiles(window, FALSE);
        onDestroy(window);
        return 0;
    case WM_CLOSE:
        // The placement is saved before the prompt, so it is written even when the user cancels
        // the close.
        storePlacement(window);
        // Returning 0 without calling the base handler keeps the window open.
        if (!confirmClose(window))
            return 0;
        return QanWinSpliterC::windowProc(window, message, wParam, lParam);
    case WM_DROPFILES:
        onDropFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case morvaneMsgPushUndo:
        onPushUndo(window, static_cast<int>(wParam), reinterpret_cast<const QanCoeffSet*>(lParam));
        return 0;
    case morvaneMsgMenuWithoutEdit:
        installMenu(window, MORVANE_MENU_WITHOUT_EDIT);
        return 0;
    case morvaneMsgMenuWithEdit:
        installMenu(window, MORVANE_MENU_WITH_EDIT);
        // A freshly loaded menu has its items in their resource states, so the undo and redo items
        // are set again from the ring.
        updateUndoRedoItems(window);
        return 0;
    case morvaneMsgRepaintTabHost:
        repaint(tabHost_.handle());
        return 0;
    case morvaneMsgRepaintViewOptions:
        repaint(leftPane_.viewOptions().handle());
        return 0;
    default:
        return QanWinSpliterC::windowProc(window, message, wParam, lParam);
    }
}

void MorvaneMainWinC::repaint(HWND pane)
{
    // Erasing and then calling UpdateWindow paints the pane at once instead of waiting for the
    // next WM_PAINT from the queue.
    InvalidateRect(pane, nullptr, TRUE);
    UpdateWindow(pane);
}

bool MorvaneMainWinC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinSpliterC::onCreate(window, params))
        return false;
    // Selects the first detail texture named Smooth, in any letter case. When there is none, the
    // selection stays.
    for (int i = 0; i < model_.detailTextureCount(); ++i) {
        std::wstring name;
        model_.detailTextureName(i, name);
        if (_wcsicmp(name.c_str(), L"Smooth") == 0) {
            model_.selectDetailTexture(i);
            break;
        }
    }
    float gamma = 0.0f;
    if (morvaneReadTextureGamma(&gamma))
        model_.setTextureGamma(gamma);
    unsigned long background = 0;
    morvaneReadDisplayBg(&background);
    leftPane_.display().setBackgroundColour(static_cast<COLORREF>(background));
    updateTitle(window);
    // The face's shading bands visibly below true colour; the program goes on all the same.
    if (morvaneScreenColourDepth(window) < 24) {
        MorvaneAboutModalDlgC warning("Warning", lowColourWarning);
        warning.doModal(hinstance, window);
    }
    // The ring starts empty, which also sets the undo and redo items. The recent list is cleared
    // before it is read, so entries are not added twice.
    clearUndo(window);
    recentFiles_.clear();
    morvaneReadRecentFiles(recentFiles_);
    rebuildRecentMenu(window);
    return true;
}

void MorvaneMainWinC::onDestroy(HWND window)
{
    // The bar position is saved before the panes and the base window go.
    morvaneWriteSplitterV(verticalBarPosition());
    closePanes(window);
    QanWinSpliterC::onDestroy(window);
}

void MorvaneMainWinC::closePanes(HWND)
{
    leftPane_.close();
    tabHost_.close();
}

void MorvaneMainWinC::storePlacement(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return;
    const RECT& normal = placement.rcNormalPosition;
    // rcNormalPosition is the restored rectangle. A maximized or minimized window therefore still
    // saves its normal position, with width and height taken from the corners.
    morvaneWriteWindowPos(normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top);
}

void MorvaneMainWinC::onDropFiles(HWND window, HDROP drop)
{
    // Passing 0xFFFFFFFF as the index returns the number of dropped files. Only a drop of exactly
    // one file is opened.
    if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        char name[257] = {};
        DragQueryFileA(drop, 0, name, sizeof name);
        std::string folder;
        std::string base;
        std::string extension;
        if (qutSplitPath(name, folder, base, extension) && extension == "mv")
            openFace(window, name);
    }
    // DragFinish releases the drop handle for every drop, including ones that are ignored.
    DragFinish(drop);
}

bool MorvaneMainWinC::hasUnsavedChanges() const
{
    // Unsaved changes are read only from the undo ring, so clearUndo after a save or a new face
    // makes this false.
    return !undoRing_.cannotUndo();
}
