#pragma once
// Undo steps of the editing pages: the main window, two parents up from a page, keeps them.

#include <windows.h>

class QanCompSamC;

// Tells the main window that the control `tag` (-1: a step of its own) is about to change the
// face, with a snapshot of the face as it is.
void morvanePushUndo(HWND page, int tag, const QanCompSamC& face);
