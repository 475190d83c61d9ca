/*
 * Shows a caption and a text in a dialog, with a rich-text control replacing the message edit. The
 * dialog, the control and the OK button are then sized to the text. On WM_INITDIALOG the rich text
 * is created, filled and fitted before the base set-up runs; every other message goes to the
 * rich-text base dialog.
 */
#include "plastiq/shell/MorvaneAboutDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/util/QutStrings.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

#include <algorithm>

namespace {

// The widest line and the summed height of the lines, in the edit's font.
SIZE measureLines(HWND edit, const std::wstring& text)
{
    const ScopedWindowDc editDc = ScopedWindowDc::client(edit);
    HDC dc = editDc.get();
    // Measures with the hidden edit's font, which the rich text was given, so the sizes match what
    // is shown.
    const ScopedSelection selected(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE total{0, 0};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // Lines are split on '\n' and lose a trailing '\r', so "ab\r\n\r\ncd" counts as three
        // lines.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // An empty line still takes one line of the font's height.
        SIZE extent{0, metrics.tmHeight};
        if (!line.empty())
            GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &extent);
        total.cx = std::max(total.cx, extent.cx);
        total.cy += extent.cy;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return total;
}

} // namespace

// Converts both strings and delegates to the wide constructor.
MorvaneAboutModalDlgC::MorvaneAboutModalDlgC(const std::string& caption, const std::string& text)
    : MorvaneAboutModalDlgC(qutToWide(caption), qutToWide(text))
{}

MorvaneAboutModalDlgC::MorvaneAboutModalDlgC(std::wstring caption, std::wstring text)
    : MorvaneRichTextModalDlgC(MORVANE_DIALOG_MESSAGE, IDOK), caption_(std::move(caption)), text_(std::move(text))
{}

INT_PTR MorvaneAboutModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return MorvaneRichTextModalDlgC::dialogProc(dialog, message, wParam, lParam);
    // The text is set only after the control exists, and it is fitted before the base set-up runs.
    HWND shown = showTextInRichText(dialog, MORVANE_MESSAGE_TEXT, L"RichEdit20W");
    SetWindowTextW(dialog, caption_.c_str());
    SetWindowTextW(shown, text_.c_str());
    fitToText(dialog, shown);
    return onInitDialog(dialog, wParam, lParam);
}

// The client area holds the text with 10 pixels around it and the OK button centred below.
void MorvaneAboutModalDlgC::fitToText(HWND dialog, HWND shown)
{
    HWND edit = GetDlgItem(dialog, MORVANE_MESSAGE_TEXT);
    HWND ok = GetDlgItem(dialog, IDOK);
    // Measures text_ itself, not what the control holds.
    const SIZE text = measureLines(edit, text_);
    RECT button;
    GetClientRect(ok, &button);
    const int buttonWidth = button.right, buttonHeight = button.bottom;

    // Client size first: a 200 by 60 text and a 75 by 23 button give 220 by 123. AdjustWindowRect
    // then adds the frame and the caption.
    RECT frame{0, 0, text.cx + 20, text.cy + 30 + buttonHeight + 10};
    AdjustWindowRect(&frame, WS_POPUPWINDOW | WS_DLGFRAME, FALSE);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 1, frame.bottom - frame.top + 1,
                 SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(shown, nullptr, 10, 10, text.cx + 6, text.cy + 6, SWP_NOZORDER);
    // In the same example, OK goes at x (200 - 75) / 2 + 10 = 72 and y 90.
    SetWindowPos(ok, nullptr, (text.cx - buttonWidth) / 2 + 10, text.cy + 30, buttonWidth + 1, buttonHeight + 1,
                 SWP_NOZORDER);
}
