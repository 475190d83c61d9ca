// The file dialogs of QanWinBasicC: each window object remembers the folder of the last file
// chosen through it, so the next dialog opens there.

#include "plastiq/view/QanWinBasic.h"

#include <commdlg.h>
#include <direct.h>

#include <algorithm>
#include <string>

namespace {

constexpr int pathCapacity = 512;

// The narrow and the wide dialog differ only in these calls.
template <typename Char>
struct FileDialogApi;

template <>
struct FileDialogApi<char> {
    using Record = OPENFILENAMEA;
    static bool currentFolder(char* buffer) { return _getdcwd(0, buffer, pathCapacity - 1) != nullptr; }
    static BOOL run(Record* dialog, bool saving)
    {
        return saving ? GetSaveFileNameA(dialog) : GetOpenFileNameA(dialog);
    }
};

template <>
struct FileDialogApi<wchar_t> {
    using Record = OPENFILENAMEW;
    static bool currentFolder(wchar_t* buffer) { return _wgetdcwd(0, buffer, pathCapacity - 1) != nullptr; }
    static BOOL run(Record* dialog, bool saving)
    {
        return saving ? GetSaveFileNameW(dialog) : GetOpenFileNameW(dialog);
    }
};

template <typename Char>
std::basic_string<Char> runFileDialog(HWND owner, const Char* filter, int* filterIndex, bool saving,
                                      std::basic_string<Char>& lastFolder, const std::basic_string<Char>& proposed = {})
{
    using Api = FileDialogApi<Char>;
    // The first dialog of a window opens in the current folder, even when it is then cancelled.
    if (lastFolder.empty()) {
        Char current[pathCapacity] = {};
        if (Api::currentFolder(current))
            lastFolder = current;
    }
    Char path[pathCapacity] = {};
    // A name too long for the dialog is not proposed rather than cut.
    if (proposed.size() < pathCapacity)
        std::copy(proposed.begin(), proposed.end(), path);
    Char fileTitle[pathCapacity] = {};

    typename Api::Record dialog{};
    // The record's size comes from the headers: its layout differs between 32 and 64 bits.
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = static_cast<DWORD>(*filterIndex);
    dialog.lpstrFile = path;
    dialog.nMaxFile = pathCapacity;
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = pathCapacity;
    dialog.lpstrInitialDir = lastFolder.c_str();
    dialog.Flags = saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;

    const BOOL chosen = Api::run(&dialog, saving);
    *filterIndex = static_cast<int>(dialog.nFilterIndex);
    if (!chosen)
        return {};

    const std::basic_string<Char> chosenPath(path);
    const std::basic_string<Char> title(fileTitle);
    // The folder is the path less its file title; the separator stays.
    if (!title.empty() && title.size() <= chosenPath.size())
        lastFolder = chosenPath.substr(0, chosenPath.size() - title.size());
    return chosenPath;
}

} // namespace

std::string QanWinBasicC::getOpenFileName(HWND owner, const char* filter, int* filterIndex)
{
    return runFileDialog(owner, filter, filterIndex, false, lastFolder);
}

std::string QanWinBasicC::getSaveFileName(HWND owner, const char* filter, int* filterIndex, const std::string& proposed)
{
    return runFileDialog(owner, filter, filterIndex, true, lastFolder, proposed);
}

std::wstring QanWinBasicC::getOpenFileNameW(HWND owner, const wchar_t* filter, int* filterIndex)
{
    return runFileDialog(owner, filter, filterIndex, false, lastFolderW);
}
