#include "plastiq/shell/MorvaneMessageBox.h"

#include "plastiq/util/QutStrings.h"

namespace {

MorvaneMessageBoxAnswer& installedAnswer() {
    static MorvaneMessageBoxAnswer answer;
    return answer;
}

} // namespace

void morvaneSetMessageBoxAnswer(MorvaneMessageBoxAnswer answer) { installedAnswer() = std::move(answer); }

int morvaneMessageBox(HWND owner, const std::string& text, const char* caption, UINT flags) {
    if (installedAnswer())
        return installedAnswer()(qutToWide(text), qutToWide(caption), flags);
    return MessageBoxA(owner, text.c_str(), caption, flags);
}

int morvaneMessageBoxW(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (installedAnswer())
        return installedAnswer()(text, caption, flags);
    return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}
