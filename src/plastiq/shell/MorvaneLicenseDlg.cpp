#include "plastiq/shell/MorvaneLicenseDlg.h"

#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneFolders.h"
#include "plastiq/shell/MorvaneRichText.h"
#include "plastiq/view/QanWinBasic.h"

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
        if (c == '\n' && previous != '\r')
            text.push_back('\r');
        text.push_back(char(c));
    }
    std::fclose(file);
    return text;
}

MorvaneLicenseModalDlgC::MorvaneLicenseModalDlgC() : QanWinModalDlgBasicC(MORVANE_DIALOG_LICENSE)
{}

INT_PTR MorvaneLicenseModalDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        richText_ = morvaneReplaceEditWithRichText(dialog, MORVANE_LICENSE_TEXT, L"RichEdit20A");
        const std::string text = morvaneLicenseText(morvaneProgramFolder() + "License.txt");
        SetWindowTextA(richText_ ? richText_ : GetDlgItem(dialog, MORVANE_LICENSE_TEXT), text.c_str());
        return onInitDialog(dialog, wParam, lParam);
    }
    case WM_NOTIFY:
        return morvaneHandleLinkClick(dialog, lParam);
    case WM_COMMAND:
        return onCommand(dialog, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    default:
        return QanWinModalDlgBasicC::dialogProc(dialog, message, wParam, lParam);
    }
}

void MorvaneLicenseModalDlgC::onDestroy(HWND)
{
    destroyWindowHandle(&richText_);
}

bool MorvaneLicenseModalDlgC::onCommand(HWND dialog, int id, HWND, int)
{
    if (id != MORVANE_LICENSE_CLOSE)
        return false;
    EndDialog(dialog, 0);
    return true;
}
