#pragma once
// Rich-text controls that stand in for a dialog's read-only edit box, so that web addresses
// in the text show as links and open when clicked.

#include <windows.h>

#include <functional>
#include <string>

// Creates a RichEdit 2.0 control of the given class ("RichEdit20W" or "RichEdit20A") over the
// edit `editId` with the edit's style, extended style, rectangle and font, link detection and
// link notifications on, and disables and hides the edit. A read-only edit gives the control the
// button-face background. Null when the control cannot be created: the edit then stays in use.
HWND morvaneReplaceEditWithRichText(HWND dialog, int editId, const wchar_t* richEditClass);

// WM_NOTIFY of a dialog with a rich-text control: a left click on a link selects it, reads it,
// collapses the selection and opens the address. True when the notification was a link click.
bool morvaneHandleLinkClick(HWND dialog, LPARAM notification);

// Only web and mail addresses are handed to the shell: a link text could otherwise name a
// program or a file to run.
bool morvaneIsOpenableLink(const std::wstring& address);

// Opens an address with the shell's "open" verb; tests put their own opener in its place and
// restore the shell's with nullptr.
using MorvaneLinkOpener = std::function<void(HWND owner, const std::wstring& address)>;
void morvaneSetLinkOpener(MorvaneLinkOpener opener);
