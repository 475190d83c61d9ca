// The main window's file commands in the real program, used as a person does: through its menu
// commands and file dialogs, checked by the title, the files written and the settings stored at
// exit. The view is read through the pictures Save Image writes, as those are what these commands
// give (the pictures are compared with the view in the main window's own tests).

#include "ScreenPictures.h"
#include "PlastiqProcess.h"
#include "ProgramWindows.h"

#include "plastiq/image/QimImageFile.h"
#include "platform/win/ScopedRegKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int openCommand = 40025;
constexpr int saveCommand = 40012;
constexpr int saveImageCommand = 40006;
constexpr int newCommand = 40011;
constexpr int exitCommand = 40002;
constexpr int firstRecentCommand = 1010;
const std::wstring untitled = L"Morvane Plastiq 3.5  ( Model: Default Face Model )";

std::string exampleFace(const char* name)
{
    return PlastiqProcess::programFolder() + "Examples\\" + name;
}

class PlastiqCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        PlastiqProcess::forgetEverything();
        // The program's file dialogs start in its settings' folders: keep them in the work folder.
        writeSetting("DefFileSavePath", workPath("."));
    }

    static void writeSetting(const char* name, const std::string& text)
    {
        HKEY created = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, plastiqSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                        nullptr);
        const ScopedRegKey key(created);
        RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    }

    bool start()
    {
        plastiq_ = std::make_unique<PlastiqProcess>("");
        window_ = plastiq_->waitForMainWindow();
        if (window_ == nullptr)
            return false;
        return true;
    }

    // Gives the command as the menu does and answers the file dialog it opens.
    void commandWithFile(int command, const std::string& path)
    {
        ASSERT_TRUE(plastiq_->commandWithFile(window_, command, path));
    }

    // The view as Save Image writes it, read back.
    QimRgbaImage view(const std::string& name = "view.bmp")
    {
        const std::string path = workPath(name);
        DeleteFileA(path.c_str());
        commandWithFile(saveImageCommand, path);
        QimRgbaImage picture;
        EXPECT_TRUE(waitForFile(path));
        // The writer may still be filling the file.
        for (int attempt = 0; attempt < 20 && !qimLoadImage(path, picture); ++attempt)
            Sleep(200);
        return picture;
    }

    // Closes the window; the open faces left undo steps behind, so the prompt comes and is answered No.
    void closeDiscarding()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        const auto prompt = plastiq_->waitForMessageBox();
        ASSERT_TRUE(prompt.has_value());
        EXPECT_EQ(prompt->text, L"Do you want to save your work before closing Morvane?");
        PlastiqProcess::press(*prompt, IDNO);
        EXPECT_EQ(plastiq_->waitForExit(), 0);
    }

    std::unique_ptr<PlastiqProcess> plastiq_;
    HWND window_ = nullptr;
};

} // namespace

TEST_F(PlastiqCommandsTest, AFaceSavedAndOpenedAgainLooksTheSameAndNewClearsTheTitle)
{
    ASSERT_TRUE(start());
    // New shows the average face (the face at start may differ from it).
    SendMessageA(window_, WM_COMMAND, newCommand, 0);
    const QimRgbaImage average = view();

    const std::string example = exampleFace("Example 1.mv");
    commandWithFile(openCommand, example);
    ASSERT_TRUE(waitForTitleContaining(window_, L"( Face: " + std::wstring(example.begin(), example.end()) + L" )"));
    const QimRgbaImage opened = view();
    EXPECT_GT(meanDifference(average, opened).value_or(0.0), 1.0) << "the example face looks like the average";

    // Saved under a name without extension: the file gets ".mv" and the title names it.
    const std::string copy = workPath("round trip");
    DeleteFileA((copy + ".mv").c_str());
    commandWithFile(saveCommand, copy);
    ASSERT_TRUE(waitForFile(copy + ".mv"));
    const std::wstring copyTitle = L"( Face: " + std::wstring(copy.begin(), copy.end()) + L".mv )";
    EXPECT_TRUE(waitForTitleContaining(window_, copyTitle));

    // New: the average face, and the title no longer names a face.
    SendMessageA(window_, WM_COMMAND, newCommand, 0);
    EXPECT_EQ(titleOf(window_), untitled);
    EXPECT_LT(meanDifference(average, view()).value_or(255.0), 0.5);

    commandWithFile(openCommand, copy + ".mv");
    ASSERT_TRUE(waitForTitleContaining(window_, copyTitle));
    EXPECT_LT(meanDifference(opened, view()).value_or(255.0), 0.5) << "the saved face differs from the one opened";
    closeDiscarding();
    EXPECT_EQ(readRecentFiles(), (std::vector<std::string>{copy + ".mv", example}));
    // The save dialogs' folder is remembered, with or without its last backslash.
    std::string savedFolder = readSettingText(plastiqSettingsKey, "DefFileSavePath").value_or("");
    if (!savedFolder.empty() && savedFolder.back() == '\\')
        savedFolder.pop_back();
    EXPECT_EQ(savedFolder, workPath("."));
}

TEST_F(PlastiqCommandsTest, TheRecentListDropsADeletedFileAndKeepsNine)
{
    // Nine remembered faces, the fifth of them deleted since.
    std::vector<std::string> faces;
    for (int i = 1; i <= 11; ++i) {
        faces.push_back(workPath("recent " + std::to_string(i) + ".mv"));
        CopyFileA(exampleFace(i % 2 ? "Example 2.mv" : "Example 3.mv").c_str(), faces.back().c_str(), FALSE);
    }
    DeleteFileA(faces[4].c_str());
    writeRecentFiles(std::vector<std::string>(faces.begin(), faces.begin() + 9));
    ASSERT_TRUE(start());

    PostMessageA(window_, WM_COMMAND, firstRecentCommand + 4, 0);
    const auto box = plastiq_->waitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, L"Error");
    EXPECT_EQ(box->text, L"File doesn't exist.");
    PlastiqProcess::press(*box, IDOK);
    waitUntilGone(box->window);

    // The third entry opens and moves to the front.
    SendMessageA(window_, WM_COMMAND, firstRecentCommand + 2, 0);
    EXPECT_TRUE(waitForTitleContaining(window_, L"recent 3.mv"));
    // Two more faces: with eleven named, the oldest one falls off the end.
    commandWithFile(openCommand, faces[9]);
    ASSERT_TRUE(waitForTitleContaining(window_, L"recent 10.mv"));
    commandWithFile(openCommand, faces[10]);
    ASSERT_TRUE(waitForTitleContaining(window_, L"recent 11.mv"));
    closeDiscarding();

    const std::vector<std::string> expected{faces[10], faces[9], faces[2], faces[0], faces[1],
                                            faces[3],  faces[5], faces[6], faces[7]};
    EXPECT_EQ(readRecentFiles(), expected);
}

TEST_F(PlastiqCommandsTest, SaveImageWritesTheSamePictureInEachFormat)
{
    ASSERT_TRUE(start());
    commandWithFile(openCommand, exampleFace("Example 4.mv"));
    ASSERT_TRUE(waitForTitleContaining(window_, L"Example 4.mv"));
    const QimRgbaImage bitmap = view("image.bmp");
    ASSERT_GT(bitmap.width(), 100);

    const struct {
        const char* name;
        double tolerance; // JPEG is lossy; the others keep every pixel
    } cases[] = {{"image.jpg", 3.0}, {"image.tga", 0.0}, {"image.tif", 0.0}, {"image.jpg.bmp", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QimRgbaImage written = view(c.name);
        const std::optional<double> difference = meanDifference(bitmap, written);
        ASSERT_TRUE(difference.has_value()) << written.width() << " x " << written.height();
        EXPECT_LE(*difference, c.tolerance);
        EXPECT_EQ(written.pixel(written.width() / 2, written.height() / 2).a, 255);
    }
    // (The type chosen in the dialog is not tried: Wine's dialog does not hand it back to the
    // narrow API, so under Wine a name without extension always becomes a BMP file.)
    closeDiscarding();
}

TEST_F(PlastiqCommandsTest, ExitAndNewAskBeforeChangesThatCanBeUndoneAreLost)
{
    ASSERT_TRUE(start());
    const std::string example = exampleFace("Example 2.mv");
    commandWithFile(openCommand, example);
    ASSERT_TRUE(waitForTitleContaining(window_, L"( Face: " + std::wstring(example.begin(), example.end()) + L" )"));

    // File > Exit asks; Cancel keeps the program running.
    PostMessageA(window_, WM_COMMAND, exitCommand, 0);
    auto prompt = plastiq_->waitForMessageBox();
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->text, L"Do you want to save your work before closing Morvane?");
    PlastiqProcess::press(*prompt, IDCANCEL);
    Sleep(500);
    EXPECT_TRUE(plastiq_->running());

    // File > New asks too; No starts the new face and leaves nothing to ask about.
    PostMessageA(window_, WM_COMMAND, newCommand, 0);
    prompt = plastiq_->waitForMessageBox();
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->text, L"Do you want to save your work before starting a new face?");
    PlastiqProcess::press(*prompt, IDNO);
    for (int wait = 0; wait < 50 && titleOf(window_) != untitled; ++wait)
        Sleep(100);
    EXPECT_EQ(titleOf(window_), untitled);
    PostMessageA(window_, WM_COMMAND, exitCommand, 0);
    EXPECT_EQ(plastiq_->waitForExit(), 0);
}
