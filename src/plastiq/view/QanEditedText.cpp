/*
 * Reads a box's text only when its modify flag shows typing, clearing the flag first so each edit
 * is taken once.
 */
#include "plastiq/view/QanEditedText.h"

#include <vector>

std::optional<std::string> qanTakeEditedText(HWND edit, int limit)
{
    if (SendMessageW(edit, EM_GETMODIFY, 0, 0) == 0)
        return std::nullopt;
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    std::vector<char> text(static_cast<size_t>(limit) + 1, '\0');
    GetWindowTextA(edit, text.data(), limit + 1);
    return std::string(text.data());
}
