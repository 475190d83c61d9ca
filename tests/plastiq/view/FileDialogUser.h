#pragma once
// Plays the user of the next file dialog: a thread timer fires inside the dialog's modal loop,
// notes the folder the dialog opened in, then types a path and presses OK, or presses Cancel.

#include <windows.h>

#include <string>

struct DialogUser {
    std::string typedPath; // empty: cancel
    std::string openedFolder;
    bool acted = false;
    std::string shownName; // the file name the dialog offered before the user typed
};
extern DialogUser dialogUser;

// Arms the timer for the next dialog of this thread; an empty path cancels it.
void nextDialogTypes(const std::string& path);
