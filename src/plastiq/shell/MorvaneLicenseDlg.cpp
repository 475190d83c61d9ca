/*
 * Reads the licence file as text, turning bare line feeds into carriage return and line feed
 * pairs, and shows it in a rich-text box set up by the base dialog. When the file cannot be opened
 * a fixed notice is shown instead. All other messages go to the rich-text dialog base.
 */
#include "plastiq/shell/MorvaneLicenseDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneFolders.h"

#include <cstdio>

namespace {

constexpr const char* kMissingLicence =
    "The License.txt file is missing.  Please visit:\r\n\r\nhttps://www.morvane.example/plastiq/license\r\n\r\n"
    "to view Morvane Plastiq's license agreement.";

} // namespace

std::string morvaneLicenseText(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rt");
    if (!file)
        return kMissingLicence;
    std::string text;
    int previous = 0;
    for (int c; (c = std::fgetc(file)) != EOF; previous = c) {
        // Example: "a\nb" becomes "a\r\nb"; a line feed that already follows a carriage return
        // gets none, so none is doubled.
        if (c == '\n' && previous != '\r')
            text.push_back('\r');
        text.push_back(char(c));
    }
    std::fclose(file);
    return text;
}

MorvaneLicenseModalDlgC::MorvaneLicenseModalDlgC()
    : MorvaneRichTextModalDlgC(MORVANE_DIALOG_LICENSE, MORVANE_LICENSE_CLOSE)
{}

INT_PTR MorvaneLicenseModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return MorvaneRichTextModalDlgC::dialogProc(dialog, message, wParam, lParam);
    HWND shown = showTextInRichText(dialog, MORVANE_LICENSE_TEXT, L"RichEdit20A");
    // The temporary string from morvaneLicenseText lives until the end of this statement, so its
    // c_str pointer stays valid for the call.
    SetWindowTextA(shown, morvaneLicenseText(morvaneProgramFolder() + "License.txt").c_str());
    return onInitDialog(dialog, wParam, lParam);
}
