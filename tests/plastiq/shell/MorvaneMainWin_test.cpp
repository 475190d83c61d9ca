// The main window in this process, on the generated default model set: its menus follow the undo
// ring, closing asks to save exactly when there is unsaved work, and a dropped face file opens.

#include "plastiq/shell/MorvaneMainWin.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"

#include "../view/FileDialogUser.h"
#include "../view/MessagePump.h"
#include "../view/ViewFrame.h"
#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/services/MorvaneRegistry.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/shell/MorvaneScreenDepth.h"
#include "plastiq/services/MorvaneSettings.h"
#include "support/MessageBoxRecorder.h"
#include "platform/win/ScopedFindHandle.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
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

// Closes the rich-text boxes of this thread as they come and keeps what they said.
struct RichTextBoxes {
    struct Box {
        std::wstring caption;
        std::wstring text;
    };
    static std::vector<Box> shown;

    RichTextBoxes()
    {
        shown.clear();
        timer_ = SetTimer(nullptr, 0, 50, closeNext);
    }
    ~RichTextBoxes() { KillTimer(nullptr, timer_); }
    RichTextBoxes(const RichTextBoxes&) = delete;
    RichTextBoxes& operator=(const RichTextBoxes&) = delete;

private:
    static BOOL CALLBACK closeIfBox(HWND window, LPARAM)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (!IsWindowVisible(window) || wcscmp(className, L"#32770") != 0)
            return TRUE;
        wchar_t caption[128] = {};
        GetWindowTextW(window, caption, 128);
        // The text is in the rich-text control, the longest text of the box.
        std::wstring content;
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            std::wstring text(4096, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(child, text.data(), 4096)));
            if (text.size() > content.size())
                content = text;
        }
        shown.push_back({caption, content});
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
        return FALSE;
    }
    static void CALLBACK closeNext(HWND, UINT, UINT_PTR, DWORD)
    {
        EnumThreadWindows(GetCurrentThreadId(), closeIfBox, 0);
    }

    UINT_PTR timer_ = 0;
};
std::vector<RichTextBoxes::Box> RichTextBoxes::shown;

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { openWindow(); }
    void openWindow(int unit = 16)
    {
        mainWindow_ = std::make_unique<MorvaneMainWinC>();
        ASSERT_TRUE(mainWindow_->loadControlFile(programFolder + "qd.ctl"));
        // The model set's own file turns the face upright, as the program's start does.
        mainWindow_->setModelSetFile(programFolder + "csamDefault\\main.qx3d");
        for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
            ASSERT_TRUE(mainWindow_->addPartFromTri(programFolder + "csamDefault\\" + part));
        morvaneSetLayout(*morvaneLayoutForWorkAreaWidth(unit == 16 ? 1280 : 800));
        mainWindow_->setLayoutUnit(unit);
        ASSERT_TRUE(mainWindow_->registerClass(testInstance()));
        ASSERT_TRUE(mainWindow_->create(testInstance(), nullptr, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT));
        window_ = mainWindow_->handle();
        pumpMessages();
    }
    void TearDown() override
    {
        prompts_.answerWith(IDNO);
        mainWindow_.reset();
        pumpMessages();
    }

    // A change of the face by a control, as the pages report it.
    void changeFace(int tag, float value)
    {
        QanCoeffSet before;
        mainWindow_->model().getCoeffs(before);
        SendMessageA(window_, morvaneMsgPushUndo, static_cast<WPARAM>(tag), reinterpret_cast<LPARAM>(&before));
        QanCoeffSet after = before;
        after.block(0)(0, 0) = value;
        mainWindow_->model().setCoeffs(after);
    }
    void close()
    {
        SendMessageA(window_, WM_CLOSE, 0, 0);
        pumpMessages();
    }

    // The boxes the window shows, answered No unless a test says otherwise.
    MessageBoxRecorder prompts_{IDNO};
    std::unique_ptr<MorvaneMainWinC> mainWindow_;
    HWND window_ = nullptr;
};

} // namespace

TEST_F(MainWindowTest, UndoAndRedoAreGrayedAsTheRingAllows)
{
    const float before = mainWindow_->model().coeffs().block(0)(0, 0);
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_REDO));
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_EXPORT));
    changeFace(1450, 1.0f);
    EXPECT_FALSE(isGrayed(window_, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_REDO));

    // The Morph page's menu has no Edit menu; the others' menu shows the ring's state again.
    SendMessageA(window_, morvaneMsgMenuWithoutEdit, 0, 0);
    EXPECT_EQ(GetMenuItemCount(GetMenu(window_)), 3);
    EXPECT_FALSE(hasItem(window_, MORVANE_CMD_UNDO));
    SendMessageA(window_, morvaneMsgMenuWithEdit, 0, 0);
    EXPECT_EQ(GetMenuItemCount(GetMenu(window_)), 4);
    EXPECT_FALSE(isGrayed(window_, MORVANE_CMD_UNDO));
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_REDO));
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_EXPORT));

    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_UNDO, 0);
    EXPECT_EQ(mainWindow_->model().coeffs().block(0)(0, 0), before);
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_UNDO));
    EXPECT_FALSE(isGrayed(window_, MORVANE_CMD_REDO));
    SendMessageA(window_, morvaneMsgMenuWithEdit, 0, 0);
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_UNDO));
    EXPECT_FALSE(isGrayed(window_, MORVANE_CMD_REDO));
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_REDO, 0);
    EXPECT_EQ(mainWindow_->model().coeffs().block(0)(0, 0), 1.0f);
}

TEST_F(MainWindowTest, ClosingWithoutChangesAsksNothing)
{
    close();
    EXPECT_TRUE(prompts_.boxes().empty());
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(MainWindowTest, ClosingAfterAChangeAsksAndCancelOrACancelledSaveKeepsTheWindow)
{
    changeFace(-1, 2.0f);
    prompts_.answerWith(IDCANCEL);
    close();
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, L"Do you want to save your work before closing Morvane?");
    EXPECT_EQ(prompts_.boxes()[0].caption, L"Question");
    ASSERT_TRUE(IsWindow(window_));

    // Yes, then the save dialog is cancelled: the work stays.
    prompts_.answerWith(IDYES);
    nextDialogTypes("");
    close();
    EXPECT_TRUE(dialogUser.acted);
    ASSERT_TRUE(IsWindow(window_));
    EXPECT_EQ(mainWindow_->model().coeffs().block(0)(0, 0), 2.0f);

    // Yes and a name without extension: the face is saved as a ".mv" file and the window closes.
    char saved[MAX_PATH] = {};
    GetFullPathNameA("closing", MAX_PATH, saved, nullptr);
    DeleteFileA((std::string(saved) + ".mv").c_str());
    nextDialogTypes(saved);
    close();
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_NE(GetFileAttributesA((std::string(saved) + ".mv").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, ADroppedFaceFileOpensWhenItIsTheOnlyOneAndEndsInMv)
{
    std::vector<std::string> faces;
    WIN32_FIND_DATAA found;
    const ScopedFindHandle search(FindFirstFileA((programFolder + "Examples\\*.mv").c_str(), &found));
    ASSERT_TRUE(search);
    do
        faces.push_back(programFolder + "Examples\\" + found.cFileName);
    while (FindNextFileA(search.get(), &found));
    ASSERT_GE(faces.size(), 2u);

    const std::wstring untitled = titleOf(window_);
    std::string capitals = "face copy.MV";
    CopyFileA(faces[0].c_str(), capitals.c_str(), FALSE);
    dropFiles(window_, {faces[0], faces[1]});
    dropFiles(window_, {capitals});
    EXPECT_EQ(titleOf(window_), untitled);
    EXPECT_TRUE(isGrayed(window_, MORVANE_CMD_UNDO));

    dropFiles(window_, {faces[1]});
    EXPECT_NE(titleOf(window_).find(L"( Face: "), std::wstring::npos);
    EXPECT_EQ(mainWindow_->currentFace(), faces[1]);
    EXPECT_EQ(mainWindow_->recentFiles(), std::vector<std::string>{faces[1]});
    // The face before the open can be had back.
    EXPECT_FALSE(isGrayed(window_, MORVANE_CMD_UNDO));
    HMENU recent = GetSubMenu(GetSubMenu(GetMenu(window_), 0), 7);
    char item[MAX_PATH + 16] = {};
    GetMenuStringA(recent, 0, item, sizeof item, MF_BYPOSITION);
    EXPECT_EQ(std::string(item), "&1   " + faces[1]);
}

TEST_F(MainWindowTest, AScreenBelowTrueColourIsWarnedAboutOnceAndTheProgramGoesOn)
{
    const struct {
        int depth;
        size_t warnings;
    } cases[] = {{16, 1}, {24, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // The window's end posts its quit message, which would end the next modal box at once.
        mainWindow_.reset();
        pumpMessages();
        static int depth;
        depth = c.depth;
        const MorvaneScreenDepthReader previous = morvaneSetScreenDepthReader([](HWND) { return depth; });
        RichTextBoxes boxes;
        openWindow();
        morvaneSetScreenDepthReader(previous);
        ASSERT_EQ(RichTextBoxes::shown.size(), c.warnings);
        ASSERT_TRUE(IsWindow(window_));
        if (c.warnings == 0)
            continue;
        EXPECT_EQ(RichTextBoxes::shown[0].caption, L"Warning");
        EXPECT_EQ(RichTextBoxes::shown[0].text.rfind(L"Your current display mode is less than 24 bit colour.", 0), 0u);
        EXPECT_NE(RichTextBoxes::shown[0].text.find(L"Shut down and restart Morvane Plastiq"), std::wstring::npos);
    }
}

TEST_F(MainWindowTest, TheViewOptionsChangeWhatTheViewShows)
{
    morvaneRegDeleteValue(HKEY_CURRENT_USER, morvane_keys::settings, "TextureGamma");
    MorvaneViewOpWinC& options = mainWindow_->leftPane().viewOptions();
    MorvaneDispWinC& view = mainWindow_->leftPane().display();
    HWND panel = options.handle();
    const auto scroll = [&](int id, int code, int position) {
        HWND trackbar = GetDlgItem(panel, id);
        if (code == TB_THUMBTRACK)
            SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
        SendMessageW(panel, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(trackbar));
    };
    const auto chooseDetail = [&](int index) {
        HWND combo = GetDlgItem(panel, MorvaneViewOpWinC::detailComboId);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(panel, WM_COMMAND, MAKEWPARAM(MorvaneViewOpWinC::detailComboId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    };
    // Detail textures as the start-up finds them, "Smooth" chosen; the panel lists them on its next paint.
    for (const char* name : {"Smooth.bmp", "Wrinkles.bmp"})
        ASSERT_TRUE(mainWindow_->model().addDetailTexture(programFolder + "Detail\\" + name));
    const int smooth = 1;
    std::wstring name;
    mainWindow_->model().detailTextureName(smooth, name);
    ASSERT_EQ(name, L"Smooth");
    mainWindow_->model().selectDetailTexture(smooth);
    SendMessageA(window_, morvaneMsgRepaintViewOptions, 0, 0);
    EXPECT_EQ(SendMessageW(GetDlgItem(panel, MorvaneViewOpWinC::detailComboId), CB_GETCOUNT, 0, 0), 3);
    const QimRgbaImage initial = viewFrame(view);

    // The gamma thumb's ends give gamma 1.5 and 2.5 and are stored. With nothing stored the face
    // keeps its model's own gamma of 2.2: at 2.2 the view is as it was.
    scroll(MorvaneViewOpWinC::gammaId, TB_TOP, 0);
    float stored = 0.0f;
    ASSERT_TRUE(morvaneReadTextureGamma(&stored));
    EXPECT_FLOAT_EQ(stored, 1.5f);
    EXPECT_GT(meanDifference(initial, viewFrame(view)).value_or(0.0), 1.0);
    scroll(MorvaneViewOpWinC::gammaId, TB_BOTTOM, 0);
    ASSERT_TRUE(morvaneReadTextureGamma(&stored));
    EXPECT_FLOAT_EQ(stored, 2.5f);
    scroll(MorvaneViewOpWinC::gammaId, TB_THUMBTRACK, 220);
    EXPECT_EQ(meanDifference(initial, viewFrame(view)).value_or(255.0), 0.0);

    // "Wrinkles" shows on the face; at modulation 0 it is gone, at 1.0 back. "Smooth" is neutral,
    // so the face shows as with no detail texture, which turns the modulation group off.
    const int wrinkles = 2;
    chooseDetail(wrinkles);
    EXPECT_EQ(mainWindow_->model().selectedDetailTexture(), wrinkles);
    const QimRgbaImage wrinkled = viewFrame(view);
    EXPECT_GT(meanDifference(initial, wrinkled).value_or(0.0), 0.05);
    scroll(MorvaneViewOpWinC::modulationId, TB_TOP, 0);
    EXPECT_EQ(mainWindow_->model().detailAmount(), 0.0f);
    EXPECT_LT(meanDifference(initial, viewFrame(view)).value_or(255.0), 0.01);
    scroll(MorvaneViewOpWinC::modulationId, TB_THUMBTRACK, 100);
    EXPECT_EQ(meanDifference(wrinkled, viewFrame(view)).value_or(255.0), 0.0);
    chooseDetail(0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, MorvaneViewOpWinC::modulationId)));
    EXPECT_LT(meanDifference(initial, viewFrame(view)).value_or(255.0), 0.01);
    chooseDetail(smooth);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, MorvaneViewOpWinC::modulationId)));
    morvaneRegDeleteValue(HKEY_CURRENT_USER, morvane_keys::settings, "TextureGamma");
}

TEST_F(MainWindowTest, SaveImageWritesWhatTheViewShows)
{
    MorvaneDispWinC& view = mainWindow_->leftPane().display();
    const QimRgbaImage shown = viewFrame(view);
    const struct {
        const char* name;
        double tolerance; // JPEG is lossy
    } cases[] = {{"shown.bmp", 0.0}, {"shown.jpg", 3.0}, {"shown.tga", 0.0}, {"shown.tif", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char path[MAX_PATH] = {};
        GetFullPathNameA(c.name, MAX_PATH, path, nullptr);
        DeleteFileA(path);
        nextDialogTypes(path);
        SendMessageA(window_, WM_COMMAND, MORVANE_CMD_SAVE_IMAGE, 0);
        QimRgbaImage written;
        ASSERT_TRUE(qimLoadImage(path, written));
        EXPECT_LE(meanDifference(shown, written).value_or(255.0), c.tolerance);
        EXPECT_EQ(written.pixel(0, 0).a, 255);
    }
}

TEST_F(MainWindowTest, PicturesOfTheMainWindowWithItsPanelAtBothLayoutUnits)
{
    for (int unit : {16, 12}) {
        SCOPED_TRACE(unit);
        mainWindow_.reset();
        pumpMessages();
        openWindow(unit);
        EXPECT_TRUE(saveWindowPicture(window_, "main-window-unit" + std::to_string(unit) + ".bmp"));
    }
    morvaneSetLayout(*morvaneLayoutForWorkAreaWidth(1280));
}

TEST_F(MainWindowTest, ThePictureOfTheMainWindowShowsTheFaceInTheViewWhereNothingCoversIt)
{
    RECT frame, view;
    GetWindowRect(window_, &frame);
    HWND display = mainWindow_->leftPane().display().handle();
    GetClientRect(display, &view);
    MapWindowPoints(display, nullptr, reinterpret_cast<POINT*>(&view), 2);
    const POINT middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    const int reach = (view.right - view.left) / 10;
    const RECT middleInPicture{middle.x - frame.left - reach, middle.y - frame.top - reach,
                               middle.x - frame.left + reach, middle.y - frame.top + reach};

    // The middle of the view is the lit face; a view left black or the background has no skin.
    const QimRgbaImage picture = windowPicture(window_);
    EXPECT_TRUE(qimSaveBmp("main-window-face.bmp", picture));
    ASSERT_LE(view.right - frame.left, picture.width());
    ASSERT_LE(view.bottom - frame.top, picture.height());
    EXPECT_GT(skinShare(picture, middleInPicture), 0.9);

    // Another window in front of the view hides the face where it lies.
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_WHITERECT,
                                 middle.x - 2 * reach, middle.y - 2 * reach, 4 * reach, 4 * reach, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    UpdateWindow(cover);
    const QimRgbaImage covered = windowPicture(window_);
    DestroyWindow(cover);
    EXPECT_TRUE(qimSaveBmp("main-window-face-covered.bmp", covered));
    EXPECT_LT(skinShare(covered, middleInPicture), 0.01);
}

TEST_F(MainWindowTest, SavingUnderANameWithoutExtensionAsksBeforeReplacingTheMvFile)
{
    char typed[MAX_PATH] = {};
    GetFullPathNameA("kept", MAX_PATH, typed, nullptr);
    const std::string written = std::string(typed) + ".mv";
    const auto size = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(written.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0u;
    };
    std::FILE* file = std::fopen(written.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("an older file", file);
    std::fclose(file);

    // No: the file stays as it was and the window names no face.
    prompts_.answerWith(IDNO);
    nextDialogTypes(typed);
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_SAVE, 0);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text,
              std::wstring(written.begin(), written.end()) + L" already exists.\nDo you want to replace it?");
    EXPECT_EQ(size(), 13u);
    EXPECT_EQ(mainWindow_->currentFace(), "");

    // Yes: the face replaces it.
    prompts_.answerWith(IDYES);
    nextDialogTypes(typed);
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_SAVE, 0);
    EXPECT_GT(size(), 13u);
    EXPECT_EQ(mainWindow_->currentFace(), written);
}

TEST_F(MainWindowTest, NewAsksBeforeUnsavedWorkGoesAndSaveOffersTheFacesOwnName)
{
    // Cancel: the work stays, with its undo steps.
    changeFace(-1, 2.0f);
    prompts_.answerWith(IDCANCEL);
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_NEW, 0);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, L"Do you want to save your work before starting a new face?");
    EXPECT_EQ(prompts_.boxes()[0].caption, L"Question");
    EXPECT_EQ(mainWindow_->model().coeffs().block(0)(0, 0), 2.0f);
    EXPECT_FALSE(mainWindow_->undoRing().cannotUndo());

    // Yes: the face is saved first, then the new face comes.
    char saved[MAX_PATH] = {};
    GetFullPathNameA("before-new.mv", MAX_PATH, saved, nullptr);
    DeleteFileA(saved);
    prompts_.answerWith(IDYES);
    nextDialogTypes(saved);
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_NEW, 0);
    EXPECT_TRUE(dialogUser.acted);
    QanSavedFace written;
    ASSERT_TRUE(qanLoadMvFile(saved, written));
    EXPECT_EQ(written.coeffs.block(0)(0, 0), 2.0f);
    EXPECT_NE(mainWindow_->model().coeffs().block(0)(0, 0), 2.0f);
    EXPECT_TRUE(mainWindow_->undoRing().cannotUndo());

    // Nothing unsaved: New asks nothing.
    const size_t asked = prompts_.boxes().size();
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_NEW, 0);
    EXPECT_EQ(prompts_.boxes().size(), asked);

    // A face opened from a file is offered under its own name by Save.
    ASSERT_TRUE(mainWindow_->openFace(window_, saved));
    nextDialogTypes("");
    SendMessageA(window_, WM_COMMAND, MORVANE_CMD_SAVE, 0);
    EXPECT_TRUE(dialogUser.acted);
    EXPECT_NE(dialogUser.shownName.find("before-new.mv"), std::string::npos) << dialogUser.shownName;
}
