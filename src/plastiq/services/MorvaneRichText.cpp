/*
 * Swaps a dialog's edit box for a RichEdit control with link detection, then turns link clicks
 * into opens. morvaneReplaceEditWithRichText builds the control once, when the dialog is set up.
 * The dialog routes each WM_NOTIFY to morvaneHandleLinkClick. That function reads the clicked
 * range through selectedText, filters it with morvaneIsOpenableLink and passes it to the single
 * opener held by linkOpener. morvaneSetLinkOpener can swap that opener.
 */
#include "plastiq/services/MorvaneRichText.h"

#include <richedit.h>
#include <shellapi.h>

#include <cwctype>
#include <vector>

namespace {

void openWithShell(HWND owner, const std::wstring& address)
{
    ShellExecuteW(owner, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

MorvaneLinkOpener& linkOpener()
{
    // A function-local static, so the opener exists from the first click on and one replacement
    // lasts for the rest of the process.
    static MorvaneLinkOpener opener = openWithShell;
    return opener;
}

bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    size_t i = 0;
    for (; prefix[i] != 0; ++i)
        if (i >= text.size() || std::towlower(text[i]) != prefix[i])
            return false;
    return true;
}

// Reads the selection as UTF-16 whatever the control's own character width (the "A" controls
// would hand back bytes to EM_GETSELTEXT).
std::wstring selectedText(HWND richText, const CHARRANGE& range)
{
    SendMessageW(richText, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // An empty or reversed range reads as nothing: the buffer is then a single zero and the result
    // is empty.
    const LONG length = range.cpMax > range.cpMin ? range.cpMax - range.cpMin : 0;
    std::vector<wchar_t> buffer(size_t(length) + 1, L'\0');
    GETTEXTEX request{};
    request.cb = DWORD(buffer.size() * sizeof(wchar_t));
    request.flags = GT_SELECTION;
    request.codepage = 1200; // UTF-16
    SendMessageW(richText, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(buffer.data()));
    // Collapses the selection to the link's start so the clicked link is not left highlighted.
    CHARRANGE start{range.cpMin, range.cpMin};
    SendMessageW(richText, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    return buffer.data();
}

} // namespace

HWND morvaneReplaceEditWithRichText(HWND dialog, int editId, const wchar_t* richEditClass)
{
    HWND edit = GetDlgItem(dialog, editId);
    if (!edit)
        return nullptr;
    RECT place;
    GetWindowRect(edit, &place);
    // GetWindowRect gives screen coordinates; mapping both corners into the dialog's client area
    // puts the new control exactly over the edit.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    const DWORD style = DWORD(GetWindowLongPtrW(edit, GWL_STYLE));
    const DWORD exStyle = DWORD(GetWindowLongPtrW(edit, GWL_EXSTYLE));
    HWND richText = CreateWindowExW(exStyle, richEditClass, L"", style, place.left, place.top, place.right - place.left,
                                    place.bottom - place.top, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!richText)
        return nullptr;
    SendMessageW(richText, WM_SETFONT, SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
    if (style & ES_READONLY)
        SendMessageW(richText, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    SendMessageW(richText, EM_AUTOURLDETECT, TRUE, 0);
    // ENM_LINK is ORed into the current mask, so any notifications already on stay on.
    const LRESULT mask = SendMessageW(richText, EM_GETEVENTMASK, 0, 0);
    SendMessageW(richText, EM_SETEVENTMASK, 0, mask | ENM_LINK);
    // The edit is hidden, not destroyed, so GetDlgItem still finds it under editId, for example to
    // read its font.
    EnableWindow(edit, FALSE);
    ShowWindow(edit, SW_HIDE);
    return richText;
}

bool morvaneHandleLinkClick(HWND dialog, LPARAM notification)
{
    const auto* header = reinterpret_cast<const NMHDR*>(notification);
    if (!header || header->code != EN_LINK)
        return false;
    const auto* link = reinterpret_cast<const ENLINK*>(notification);
    // Only the press acts; mouse moves and other messages over a link return false so default
    // handling goes on.
    if (link->msg != WM_LBUTTONDOWN)
        return false;
    const std::wstring address = selectedText(header->hwndFrom, link->chrg);
    if (morvaneIsOpenableLink(address))
        linkOpener()(dialog, address);
    // True even when the address was not opened, since the notification was still a link click.
    return true;
}

bool morvaneIsOpenableLink(const std::wstring& address)
{
    return startsWithNoCase(address, L"http://") || startsWithNoCase(address, L"https://") ||
           startsWithNoCase(address, L"mailto:");
}

void morvaneSetLinkOpener(MorvaneLinkOpener opener)
{
    // A null opener puts the shell's opener back.
    linkOpener() = opener ? std::move(opener) : MorvaneLinkOpener(openWithShell);
}
