#include "plastiq/view/QanWinBasic.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>
#include <direct.h>

#include <fstream>
#include <string>

namespace {

// Plays the user of the next file dialog: a thread timer fires inside the dialog's modal loop,
// notes the folder the dialog opened in, then types a path and presses OK, or presses Cancel.
struct DialogUser {
    std::string typedPath; // empty: cancel
    std::string openedFolder;
    bool acted = false;
};
DialogUser dialogUser;

BOOL CALLBACK findFileDialog(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK actOnFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr || dialogUser.acted)
        return;
    KillTimer(nullptr, timer);
    dialogUser.acted = true;

    // Wine answers in the dialog's own character width, whatever the message's width:
    // a second byte of 0 means UTF-16 came back.
    char folder[2 * MAX_PATH] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    const bool wide = folder[0] != 0 && folder[1] == 0;
    for (int i = 0; folder[i] != 0; i += wide ? 2 : 1)
        dialogUser.openedFolder += folder[i];
    if (dialogUser.typedPath.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The explorer-style dialog keeps its file name in combo cmb13; the old style in edt1.
    if (!SetDlgItemTextA(dialog, cmb13, dialogUser.typedPath.c_str()))
        SetDlgItemTextA(dialog, edt1, dialogUser.typedPath.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void nextDialogTypes(const std::string& path) {
    dialogUser = DialogUser{path, {}, false};
    SetTimer(nullptr, 0, 50, actOnFileDialog);
}

class FolderWindow : public QanWinBasicC {
public:
    FolderWindow() : QanWinBasicC(false) {}
    const std::string& rememberedFolder() const { return lastFolder; }
    const std::wstring& rememberedFolderW() const { return lastFolderW; }
};

std::string currentFolder() {
    char buffer[MAX_PATH] = {};
    return _getcwd(buffer, MAX_PATH) ? buffer : "";
}

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

const char narrowFilter[] = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
const wchar_t wideFilter[] = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";

} // namespace

TEST(QanWinFileDialogs, RememberTheFolderOfTheLastChoicePerWindowAndPerWidth) {
    const std::string start = currentFolder();
    const std::string folderA = start + "\\dialogsA";
    const std::string folderB = start + "\\dialogsB";
    _mkdir(folderA.c_str());
    _mkdir(folderB.c_str());
    std::ofstream(folderA + "\\one.txt") << "one";
    std::ofstream(folderB + "\\two.txt") << "two";

    FolderWindow window;
    int filterIndex = 2;

    // The first dialog opens in the current folder and keeps it when cancelled.
    nextDialogTypes("");
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), "");
    ASSERT_TRUE(dialogUser.acted);
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), withSeparator(start));
    EXPECT_EQ(window.rememberedFolder(), start);
    EXPECT_EQ(filterIndex, 2);

    nextDialogTypes(folderA + "\\one.txt");
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), folderA + "\\one.txt");
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // A cancelled dialog opens in the remembered folder and changes nothing.
    nextDialogTypes("");
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), "");
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), folderA + "\\");
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // The wide dialog keeps a folder of its own.
    _chdir(start.c_str());
    int wideIndex = 1;
    nextDialogTypes(folderB + "\\two.txt");
    EXPECT_EQ(window.getOpenFileNameW(nullptr, wideFilter, &wideIndex), widen(folderB + "\\two.txt"));
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), withSeparator(start));
    EXPECT_EQ(window.rememberedFolderW(), widen(folderB + "\\"));
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // Saving a new file moves the narrow folder.
    nextDialogTypes(folderB + "\\new.txt");
    EXPECT_EQ(window.getSaveFileName(nullptr, narrowFilter, &filterIndex), folderB + "\\new.txt");
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), folderA + "\\");
    EXPECT_EQ(window.rememberedFolder(), folderB + "\\");
    _chdir(start.c_str());
}
