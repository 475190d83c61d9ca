/*
 * Checks that the narrow and wide open and save dialogs of QanWinBasicC start in a remembered
 * folder. Once a file is chosen, that folder becomes the chosen file's folder, with a trailing
 * backslash. The narrow and wide dialogs each keep their own folder. nextDialogTypes sets the
 * answer the next dialog gets, and an empty answer cancels it. dialogUser then reports whether the
 * dialog acted and which folder it opened in. A cancelled dialog returns an empty string and
 * leaves the remembered folder and the filter index unchanged.
 */
#include "plastiq/view/QanWinBasic.h"

#include "FileDialogUser.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <direct.h>

#include <fstream>
#include <string>

namespace {

// Exposes the base's lastFolder and lastFolderW read-only, so the test can see what each dialog
// width remembered.
class FolderWindow : public QanWinBasicC {
public:
    FolderWindow() : QanWinBasicC(false) {}
    const std::string& rememberedFolder() const { return lastFolder; }
    const std::wstring& rememberedFolderW() const { return lastFolderW; }
};

// Returns an empty string when _getcwd fails, for example when the path does not fit in MAX_PATH.
std::string currentFolder()
{
    char buffer[MAX_PATH] = {};
    return _getcwd(buffer, MAX_PATH) ? buffer : "";
}

// Lets folders with and without a trailing separator compare equal: "C:\\a" becomes "C:\\a\\",
// "C:\\a\\" is unchanged, and an empty string stays empty.
std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Widens each char on its own, with no code page conversion, so the result matches the wide
// dialog's output only for ASCII paths.
std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Description and pattern pairs separated by \0. The written trailing \0 plus the literal's own
// terminator end the list with two nulls. There are two entries, so an index of 2 means "All
// files".
const char narrowFilter[] = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
const wchar_t wideFilter[] = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";

} // namespace

TEST(QanWinFileDialogs, RememberTheFolderOfTheLastChoicePerWindowAndPerWidth)
{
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
    // The filter index is passed by pointer; a cancelled dialog must leave it at 2.
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), "");
    ASSERT_TRUE(dialogUser.acted);
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), withSeparator(start));
    EXPECT_EQ(window.rememberedFolder(), start);
    EXPECT_EQ(filterIndex, 2);

    nextDialogTypes(folderA + "\\one.txt");
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), folderA + "\\one.txt");
    // The remembered folder is the chosen file's folder with its trailing backslash, not the whole
    // file name.
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // A cancelled dialog opens in the remembered folder and changes nothing.
    nextDialogTypes("");
    EXPECT_EQ(window.getOpenFileName(nullptr, narrowFilter, &filterIndex), "");
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), folderA + "\\");
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // The wide dialog keeps a folder of its own.
    _chdir(start.c_str());
    // Resets the current folder so that the wide dialog, with nothing remembered yet, can be
    // expected to open in start.
    int wideIndex = 1;
    nextDialogTypes(folderB + "\\two.txt");
    EXPECT_EQ(window.getOpenFileNameW(nullptr, wideFilter, &wideIndex), widen(folderB + "\\two.txt"));
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), withSeparator(start));
    EXPECT_EQ(window.rememberedFolderW(), widen(folderB + "\\"));
    // Choosing in the wide dialog leaves the narrow folder at folderA.
    EXPECT_EQ(window.rememberedFolder(), folderA + "\\");

    // Saving a new file moves the narrow folder.
    nextDialogTypes(folderB + "\\new.txt");
    EXPECT_EQ(window.getSaveFileName(nullptr, narrowFilter, &filterIndex), folderB + "\\new.txt");
    // The save dialog opens in the narrow folder, folderA, and then remembers folderB, where the
    // new file was named.
    EXPECT_EQ(withSeparator(dialogUser.openedFolder), folderA + "\\");
    EXPECT_EQ(window.rememberedFolder(), folderB + "\\");
}
