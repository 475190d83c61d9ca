/*
 * Opens a window with a 3D view of a face on its left two fifths and the tab host on the rest,
 * then records what the pages send it: undo snapshots, menu requests and view-option repaints.
 * Snapshots are folded so that a run of pushes with one tag makes at most one step. undo()
 * restores and drops the newest step and ends the run. open must come first, since it sets the
 * face that undo uses. Free helpers load the build's default model set and read a window's text.
 */
#include "PageHost.h"

#include "MessagePump.h"
#include "ViewFrame.h"

#include <commctrl.h>

QimRgbaImage TestViewer::frame()
{
    return viewFrame(*this);
}

PageHost::PageHost() : QanWinBasicC("PagesTestMainWindow", false)
{
    title = "Pages";
}

PageHost::~PageHost()
{
    close();
}

bool PageHost::open(QanCompSamC& model, int layoutUnit, int width, int height, const std::string& modelInfo)
{
    face = &model;
    if (!registerAndCreate(GetModuleHandleA(nullptr), nullptr, 0, 0, width, height))
        return false;
    RECT client;
    GetClientRect(hwnd, &client);
    // For a client area 1000 wide, the view is 400 wide and the tabs start at x 400 with width
    // 600.
    const int viewWidth = client.right * 2 / 5;
    if (!modelInfo.empty())
        viewer.loadModelInfo(modelInfo);
    if (!viewer.create(&model, nullptr, hwnd, 0, 0, viewWidth, client.bottom))
        return false;
    viewer.resetView();
    viewer.setBackgroundColour(RGB(30, 30, 50));
    tabs.setLayoutUnit(layoutUnit);
    const bool created =
        tabs.create(&viewer, GetModuleHandleA(nullptr), hwnd, viewWidth, 0, client.right - viewWidth, client.bottom);
    SetForegroundWindow(hwnd);
    pumpMessages();
    return created;
}

LRESULT PageHost::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case qanMsgPushUndo: {
        const int tag = static_cast<int>(wParam);
        // A zero lParam carries no snapshot and only ends the run, so the next push opens a new
        // step.
        if (lParam == 0) {
            tagForgotten_ = true;
            return 0;
        }
        // One step per run of pushes with the same tag; a snapshot equal to the newest is not kept.
        const auto& snapshot = *reinterpret_cast<const QanCoeffSet*>(lParam);
        // Tag -1 always opens a run. Pushes tagged 3, 3, 3 store at most the first; a snapshot
        // equal to the newest step is skipped even in a new run.
        const bool newRun = tag == -1 || tagForgotten_ || tag != lastTag_;
        const bool stored = newRun && (steps.empty() || steps.back() != snapshot);
        if (stored)
            steps.push_back(snapshot);
        pushes.push_back({tag, stored});
        lastTag_ = tag;
        tagForgotten_ = false;
        return 0;
    }
    case qanMsgMenuWithoutEdit:
    case qanMsgMenuWithEdit:
        menus.push_back(message);
        return 0;
    case qanMsgRepaintViewOptions:
        ++viewOptionsRepaints;
        return 0;
    default:
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool PageHost::undo()
{
    if (steps.empty())
        return false;
    face->setCoeffs(steps.back());
    steps.pop_back();
    // The next push after an undo is stored even with the same tag.
    tagForgotten_ = true;
    viewer.redraw(false);
    return true;
}

bool loadDefaultFace(QanCompSamC& face, QanViewGraphicsC& graphics, std::string* reason)
{
    const std::string root = PLASTIQ_PROGRAM_FOLDER;
    // Checked first so that a missing generated set gives a reason instead of a failed load.
    if (GetFileAttributesA((root + "/csamDefault/main.qx3d").c_str()) == INVALID_FILE_ATTRIBUTES) {
        *reason = "the build has not generated the model set in " + root;
        return false;
    }
    face.setGraphics(&graphics);
    if (!face.loadControls(root + "/qd.ctl")) {
        *reason = "qd.ctl does not load";
        return false;
    }
    for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
        if (!face.addPartFromBase(root + "/csamDefault/" + part)) {
            *reason = std::string("part ") + part + " does not load";
            return false;
        }
    return true;
}

std::string defaultModelInfo()
{
    return std::string(PLASTIQ_PROGRAM_FOLDER) + "/csamDefault/main.qx3d";
}

std::string windowText(HWND window)
{
    // Zeroed so that a failed call returns an empty string; longer text is cut at 255 characters.
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}
