/*
 * Routes every message box through one place. A function-local static holds the answer a test may
 * install. While that answer is set, both entry points call it instead of showing a box; the
 * narrow entry converts its text and caption to wide first. Otherwise they show the box through
 * the qut wrappers.
 */
#include "plastiq/shell/MorvaneMessageBox.h"

#include "plastiq/util/QutMessageBox.h"
#include "plastiq/util/QutStrings.h"

namespace {

MorvaneMessageBoxAnswer& installedAnswer()
{
    static MorvaneMessageBoxAnswer answer;
    return answer;
}

} // namespace

void morvaneSetMessageBoxAnswer(MorvaneMessageBoxAnswer answer)
{
    // Installing an empty function clears the answer, so boxes are shown again.
    installedAnswer() = std::move(answer);
}

// Without an installed answer the box goes through the program's message-box seam.
int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags)
{
    if (installedAnswer())
        return installedAnswer()(qutToWide(text), qutToWide(caption), flags);
    return qutMessageBoxA(owner, text.c_str(), caption, flags);
}

int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)
{
    if (installedAnswer())
        return installedAnswer()(text, caption, flags);
    return qutMessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}
