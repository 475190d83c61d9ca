// The main window in this process, on the generated default model set: its menus follow the undo
// ring, closing asks to save exactly when there is unsaved work, and a dropped face file opens.

#include "plastiq/shell/MorvaneMainWin.h"

#include "../view/FileDialogUser.h"
#include "../view/MessagePump.h"
#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/shell/MorvaneResourceIds.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The generated program folder as a Windows path.
std::string windowsPath(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
// Unix paths lie on drive Z: under Wine; the drive is named so that a file dialog that changes
// the current drive cannot move them.
const std::string programFolder = "Z:" + windowsPath(PLASTIQ_PROGRAM_FOLDER "/");

bool isGrayed(HWND window, UINT command)
{
    const UINT state = GetMenuState(GetMenu(window), command, MF_BYCOMMAND);
    return state != 0xFFFFFFFF && (state & MF_GRAYED) != 0;
}

bool hasItem(HWND window, UINT command)
{
    return GetMenuState(GetMenu(window), command, MF_BYCOMMAND) != 0xFFFFFFFF;
}

std::wstring titleOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// A drop of files onto the window, as the shell delivers it.
void dropFiles(HWND window, const std::vector<std::string>& paths)
{
    size_t characters = 1;
    for (const std::string& path : paths)
        characters += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& path : paths) {
        std::memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = std::make_unique<MorvaneMainWinC>();
        ASSERT_TRUE(mainWindow->loadControlFile(programFolder + "qd.ctl"));
        for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
            ASSERT_TRUE(mainWindow->addPartFromTri(programFolder + "csamDefault\\" + part));
        morvaneSetLayout(*morvaneLayoutForWorkAreaWidth(1280));
        mainWindow->setLayoutUnit(16);
        ASSERT_TRUE(mainWindow->registerClass(testInstance()));
        ASSERT_TRUE(mainWindow->create(testInstance(), nullptr, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT));
        window = mainWindow->handle();
        pumpMessages();
    }
    void TearDown() override
    {
        prompts.answerWith(IDNO);
        mainWindow.reset();
        pumpMessages();
    }

    // A change of the face by a control, as the pages report it.
    void changeFace(int tag, float value)
    {
        QanCoeffSet before;
        mainWindow->model().getCoeffs(before);
        SendMessageA(window, morvaneMsgPushUndo, static_cast<WPARAM>(tag), reinterpret_cast<LPARAM>(&before));
        QanCoeffSet after = before;
        after.block(0)(0, 0) = value;
        mainWindow->model().setCoeffs(after);
    }
    void close()
    {
        SendMessageA(window, WM_CLOSE, 0, 0);
        pumpMessages();
    }

    // The boxes the window shows, answered No unless a test says otherwise.
    MessageBoxRecorder prompts{IDNO};
    std::unique_ptr<MorvaneMainWinC> mainWindow;
    HWND window = nullptr;
};

} // namespace

TEST_F(MainWindowTest, UndoAndRedoAreGrayedAsTheRingAllows)
{
    const float before = mainWindow->model().coeffs().block(0)(0, 0);
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_REDO));
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_EXPORT));
    changeFace(1450, 1.0f);
    EXPECT_FALSE(isGrayed(window, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_REDO));

    // The Morph page's menu has no Edit menu; the others' menu shows the ring's state again.
    SendMessageA(window, morvaneMsgMenuWithoutEdit, 0, 0);
    EXPECT_EQ(GetMenuItemCount(GetMenu(window)), 3);
    EXPECT_FALSE(hasItem(window, MORVANE_CMD_UNDO));
    SendMessageA(window, morvaneMsgMenuWithEdit, 0, 0);
    EXPECT_EQ(GetMenuItemCount(GetMenu(window)), 4);
    EXPECT_FALSE(isGrayed(window, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_REDO));
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_EXPORT));

    SendMessageA(window, WM_COMMAND, MORVANE_CMD_UNDO, 0);
    EXPECT_EQ(mainWindow->model().coeffs().block(0)(0, 0), before);
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_UNDO));
    EXPECT_FALSE(isGrayed(window, MORVANE_CMD_REDO));
    SendMessageA(window, morvaneMsgMenuWithEdit, 0, 0);
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_UNDO));
    EXPECT_FALSE(isGrayed(window, MORVANE_CMD_REDO));
    SendMessageA(window, WM_COMMAND, MORVANE_CMD_REDO, 0);
    EXPECT_EQ(mainWindow->model().coeffs().block(0)(0, 0), 1.0f);
}

TEST_F(MainWindowTest, ClosingWithoutChangesAsksNothing)
{
    close();
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindowTest, ClosingAfterAChangeAsksAndCancelOrACancelledSaveKeepsTheWindow)
{
    changeFace(-1, 2.0f);
    prompts.answerWith(IDCANCEL);
    close();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, L"Do you want to save your work before closing Morvane?");
    EXPECT_EQ(prompts.boxes()[0].caption, L"Question");
    ASSERT_TRUE(IsWindow(window));

    // Yes, then the save dialog is cancelled: the work stays.
    prompts.answerWith(IDYES);
    nextDialogTypes("");
    close();
    EXPECT_TRUE(dialogUser.acted);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(mainWindow->model().coeffs().block(0)(0, 0), 2.0f);

    // Yes and a name without extension: the face is saved as a ".mv" file and the window closes.
    char saved[MAX_PATH] = {};
    GetFullPathNameA("closing", MAX_PATH, saved, nullptr);
    DeleteFileA((std::string(saved) + ".mv").c_str());
    nextDialogTypes(saved);
    close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_NE(GetFileAttributesA((std::string(saved) + ".mv").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, AChangeThatCannotBeUndoneStillCountsAsUnsaved)
{
    SendMessageA(window, morvaneMsgFaceChangedWithoutUndo, 0, 0);
    prompts.answerWith(IDCANCEL);
    close();
    EXPECT_EQ(prompts.boxes().size(), 1u);
    ASSERT_TRUE(IsWindow(window));
    prompts.answerWith(IDNO);
    close();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindowTest, ADroppedFaceFileOpensWhenItIsTheOnlyOneAndEndsInMv)
{
    std::vector<std::string> faces;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((programFolder + "Examples\\*.mv").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        faces.push_back(programFolder + "Examples\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    ASSERT_GE(faces.size(), 2u);

    const std::wstring untitled = titleOf(window);
    std::string capitals = "face copy.MV";
    CopyFileA(faces[0].c_str(), capitals.c_str(), FALSE);
    dropFiles(window, {faces[0], faces[1]});
    dropFiles(window, {capitals});
    EXPECT_EQ(titleOf(window), untitled);
    EXPECT_TRUE(isGrayed(window, MORVANE_CMD_UNDO));

    dropFiles(window, {faces[1]});
    EXPECT_NE(titleOf(window).find(L"( Face: "), std::wstring::npos);
    EXPECT_EQ(mainWindow->currentFace(), faces[1]);
    EXPECT_EQ(mainWindow->recentFiles(), std::vector<std::string>{faces[1]});
    // The face before the open can be had back.
    EXPECT_FALSE(isGrayed(window, MORVANE_CMD_UNDO));
    HMENU recent = GetSubMenu(GetSubMenu(GetMenu(window), 0), 7);
    char item[MAX_PATH + 16] = {};
    GetMenuStringA(recent, 0, item, sizeof item, MF_BYPOSITION);
    EXPECT_EQ(std::string(item), "&1   " + faces[1]);
}
