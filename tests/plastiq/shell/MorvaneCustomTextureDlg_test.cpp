/*
 * Tests the Custom Texture dialog, which lists each part of the model with a button to browse for
 * a texture and a button to clear it. SetUpTestSuite writes a model set and three files once: a
 * 16x16 bitmap, a 6x6 bitmap, and a file that is no image. Each test loads the head and the ear,
 * then creates the view so textures reach its OpenGL context. run() replaces the file dialog with
 * a queue of chosen paths and presses Done after the script. Row numbers follow the model's part
 * order, which SetUp reads.
 */
#include "plastiq/shell/MorvaneCustomTextureDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "TestModelSet.h"
#include "common/LastError.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/view/QanSurfRender.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Names = std::vector<std::string>;

// The list window inside the dialog.
HWND listOf(HWND dialog)
{
    return FindWindowExA(dialog, nullptr, "MorvaneCustTextListWinClass", nullptr);
}

void clickRowButton(HWND dialog, int row, bool browse)
{
    // Each row owns two consecutive ids from firstButtonId: 2*row for clear and 2*row+1 for
    // browse. For example, row 1's browse button is firstButtonId+3.
    HWND button = GetDlgItem(listOf(dialog), MorvaneCustTextListWinC::firstButtonId + 2 * row + (browse ? 1 : 0));
    // BM_CLICK makes the button send its own notification, just as a mouse click does.
    SendMessageW(button, BM_CLICK, 0, 0);
}

class CustomTextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories("texset");
        testmodel::writeModelSet("texset", testmodel::Sizes{});
        ASSERT_TRUE(qimSaveBmp("skin.bmp", QimRgbaImage(16, 16)));
        ASSERT_TRUE(qimSaveBmp("odd.bmp", QimRgbaImage(6, 6)));
        std::ofstream("broken.bmp", std::ios::binary) << "neither a bitmap nor anything else";
    }

    void SetUp() override
    {
        model_.setGraphics(&graphics_);
        ASSERT_TRUE(model_.addPartFromBase("texset/head"));
        ASSERT_TRUE(model_.addPartFromBase("texset/ear"));
        std::vector<std::string> parts;
        model_.listPartNames(parts);
        headRow_ = int(std::find(parts.begin(), parts.end(), "head") - parts.begin());
        // With exactly two parts, the ear takes whichever row the head does not.
        earRow_ = 1 - headRow_;
        // This is the head's texture before the dialog opens, and Clear must restore it.
        ownTexture_ = model_.partTextureFile("head");
        // Textures go to the view's OpenGL context, as in the program.
        ASSERT_TRUE(view_.create(&model_, nullptr, nullptr, 0, 0, 120, 90));
    }

    // Runs the dialog, letting `script` work on it, then presses Done.
    void run(DialogDriver& driver, DialogDriver::Script script)
    {
        driver.onDialog(L"Custom Texture", [&](HWND dialog) {
            script(dialog);
            clickButton(dialog, MORVANE_TEXTURE_DONE);
        });
        MorvaneCustomTextureModalDlgC dialog(&view_, &model_, "texset\\");
        // Each browse click takes the front path and removes it, so the script pushes one path
        // before each browse click.
        dialog.list().setFileChooser([this](HWND) {
            const std::string next = chosenFiles_.front();
            chosenFiles_.erase(chosenFiles_.begin());
            return next;
        });
        EXPECT_EQ(dialog.doModal(GetModuleHandleW(nullptr), nullptr), 0);
    }

    QanViewGraphicsC graphics_;
    QanCompSamC model_;
    QanWin3dCSamC view_{false};
    int headRow_ = 0;
    int earRow_ = 1;
    std::string ownTexture_;
    // What the user picks in the file dialog, one per browse click.
    std::vector<std::string> chosenFiles_;
};

TEST_F(CustomTextureTest, ABitmapBecomesThePartsTextureAndClearBringsBackItsOwn)
{
    DialogDriver driver;
    Names afterBrowse, afterClear, initial;
    bool earButtonsEnabled = true;
    run(driver, [&](HWND dialog) {
        // The list window keeps a pointer to its object in its first window-long slot.
        auto* list = reinterpret_cast<MorvaneCustTextListWinC*>(GetWindowLongPtrW(listOf(dialog), 0));
        ASSERT_NE(list, nullptr);
        initial = list->textureNames();
        // The check fails if either button of the ear row is enabled; the ear has no UV data, as
        // its row's text says.
        earButtonsEnabled = IsWindowEnabled(GetDlgItem(listOf(dialog), 2001 + 2 * earRow_)) ||
                            IsWindowEnabled(GetDlgItem(listOf(dialog), 2002 + 2 * earRow_));
        // The path is absolute, as a file dialog returns it.
        chosenFiles_.push_back((std::filesystem::current_path() / "skin.bmp").string());
        clickRowButton(dialog, headRow_, true);
        afterBrowse = list->textureNames();
        saveWindowPicture(dialog, "custom_texture.bmp");
        clickRowButton(dialog, headRow_, false);
        afterClear = list->textureNames();
    });
    ASSERT_EQ(initial.size(), 2u);
    EXPECT_EQ(initial[size_t(earRow_)], "This model has no UV data.");
    EXPECT_FALSE(earButtonsEnabled);
    EXPECT_EQ(afterBrowse[size_t(headRow_)], "skin.bmp");
    // During a successful browse and clear, any message box is a failure and is reported with its
    // text.
    for (const std::wstring& box : driver.messageBoxes())
        ADD_FAILURE() << std::string(box.begin(), box.end());
    EXPECT_EQ(afterClear[size_t(headRow_)], initial[size_t(headRow_)]) << "the part's own texture, named";
    EXPECT_EQ(model_.partTextureFile("head"), ownTexture_);
}

TEST_F(CustomTextureTest, RefusedImagesAreNamedByThisLoadsOwnFailure)
{
    DialogDriver driver;
    Names after;
    run(driver, [&](HWND dialog) {
        chosenFiles_.push_back((std::filesystem::current_path() / "odd.bmp").string());
        // Six is not a power of two, so the first image is refused with the size message.
        clickRowButton(dialog, headRow_, true);
        // The store still holds the first failure; the next message must not repeat it.
        chosenFiles_.push_back((std::filesystem::current_path() / "broken.bmp").string());
        clickRowButton(dialog, headRow_, true);
        auto* list = reinterpret_cast<MorvaneCustTextListWinC*>(GetWindowLongPtrW(listOf(dialog), 0));
        after = list->textureNames();
    });
    // Each refusal gives its own message: the second names the unknown file type instead of
    // repeating the size message.
    EXPECT_EQ(driver.messageBoxes(),
              (std::vector<std::wstring>{L"The image size must be power of 2!", L"Not recognized image file type!"}));
    EXPECT_EQ(model_.partTextureFile("head"), ownTexture_);
    // The row does not show the refused image, and the head keeps its own texture.
    EXPECT_NE(after[size_t(headRow_)], "odd.bmp");
}

} // namespace
