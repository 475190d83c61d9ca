#pragma once
// The text of a value box as a person left it. A box only clicked into and left, or confirmed with
// Enter, still holds the text the program put there, which may show a value that the box would not
// take when typed (a slider value past the typing limit): committing that text would change the
// face nobody touched. The edit's modify flag tells the two apart: typing sets it, and setting the
// text (WM_SETTEXT, as every refresh of a box does) clears it.

#include <windows.h>

#include <optional>
#include <string>

// The first `limit` characters of the box's text when a person edited it since the program last
// set it; nothing when not. The edit is taken once: the flag is cleared, so Enter and then the loss
// of the focus commit the same typing once.
std::optional<std::string> qanTakeEditedText(HWND edit, int limit);
