#pragma once
// The debug image viewer: each viewer is a small top-level window that shows a packed
// DIB, run as a modal dialog on a thread of its own so the program goes on meanwhile.
// At most 20 viewers run at once.

#include <functional>

constexpr unsigned kQimViewFlagShown = 1; // set by QimImgT::show
constexpr unsigned kQimViewFlagWait = 2;  // return only when the window is closed

// Starts a viewer for `dib` (allocated with std::malloc; the viewer owns it from now on)
// at screen position (x, y), captioned `caption` (null: "IPL Viewer"). Without the wait
// flag it returns once the window is up, or after 10 s at most.
void qimViewDib(void* dib, const char* caption, unsigned flags, int y, int x);

// Viewers whose window is open now.
int qimViewerOpenCount();

// How the viewer tells the user of a failure (text, caption, MB_ICON* value). The
// default shows a message box; tests install their own and restore it with nullptr.
using QimViewerNotice = std::function<void(const char* text, const char* caption, unsigned icon)>;
void qimViewerSetNotice(QimViewerNotice notice);
