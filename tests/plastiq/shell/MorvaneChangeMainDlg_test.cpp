/*
 * Tests the Change Model Set dialog on sets written into the model-sets folder. SetUp loads both
 * parts of dlgSetA. choose() picks a set by name in the combo box, presses OK, and keeps the
 * dialog's end value, the chosen set and the texts of the message boxes the driver closed. The
 * tests cover replacing the parts, keeping the old parts when the new set fails, choosing the
 * current set again, and having no current set.
 */
#include "plastiq/shell/MorvaneChangeMainDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "ModelSetFolders.h"
#include "plastiq/shell/MorvaneDialogIds.h"

#include <fstream>

namespace {

using Names = std::vector<std::string>;

class ChangeModelSetTest : public ModelSetFoldersTest {
protected:
    void SetUp() override
    {
        makeSet("dlgSetA");
        loadSet(model_, "dlgSetA");
        model_.getCoeffs(before_);
    }

    // Chooses `set` in the combo box and presses OK; the dialog's end value.
    INT_PTR choose(const std::wstring& set, std::wstring* currentShown = nullptr)
    {
        DialogDriver driver;
        driver.onDialog(L"Change Model Set", [&](HWND dialog) {
            if (currentShown)
                *currentShown = windowText(GetDlgItem(dialog, MORVANE_SET_CURRENT));
            // WPARAM(-1) searches the whole list; a set with no entry gives a negative index and
            // fails the check.
            const LRESULT index =
                SendDlgItemMessageW(dialog, MORVANE_SET_CHOICE, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(set.c_str()));
            EXPECT_GE(index, 0) << "no entry for the set";
            chooseComboEntry(dialog, MORVANE_SET_CHOICE, int(index));
            saveWindowPicture(dialog, "change_model_set.bmp");
            clickButton(dialog, IDOK);
        });
        MorvaneChangeMainModalDlgC dialog(&model_, "dlgSetA");
        const INT_PTR result = dialog.doModal(GetModuleHandleW(nullptr), nullptr);
        boxes_ = driver.messageBoxes();
        chosen_ = dialog.chosenSet();
        return result;
    }

    QanCompSamC model_;
    QanCoeffSet before_;
    std::vector<std::wstring> boxes_;
    std::string chosen_;
};

TEST_F(ChangeModelSetTest, AnotherSetReplacesTheParts)
{
    const std::string b = makeSet("dlgSetB");
    // With ear.tri removed, set B holds only a head. A result of just "head" therefore shows the
    // old ear was dropped, not merged.
    std::filesystem::remove(b + "ear.tri");
    std::wstring current;
    EXPECT_EQ(choose(L"dlgSetB", &current), 1);
    EXPECT_EQ(current, L"dlgSetA");
    EXPECT_EQ(chosen_, "dlgSetB");
    EXPECT_EQ(partsOf(model_), (Names{"head"}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ChangeModelSetTest, ASetWithADamagedPartLeavesTheOldSetAndNamesThePart)
{
    const std::string c = makeSet("dlgSetC");
    // The file exists but is no mesh, so loading that part fails.
    std::ofstream(c + "ear.tri", std::ios::binary | std::ios::trunc) << "not a mesh";
    // An end value of 0 with both old parts still loaded shows the failed load left the model as
    // it was.
    EXPECT_EQ(choose(L"dlgSetC"), 0);
    EXPECT_EQ(partsOf(model_), (Names{"ear", "head"}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].rfind(L"Unable to load new model set.", 0), 0u);
    EXPECT_NE(boxes_[0].find(L"\"ear\""), std::wstring::npos);
}

TEST_F(ChangeModelSetTest, TheCurrentSetAgainLoadsNothing)
{
    makeSet("dlgSetB");
    // Choosing the set already loaded ends with 0, and the parts stay the same.
    EXPECT_EQ(choose(L"dlgSetA"), 0);
    EXPECT_EQ(partsOf(model_), (Names{"ear", "head"}));
}

TEST_F(ChangeModelSetTest, NothingToOfferWithoutACurrentSet)
{
    MorvaneChangeMainModalDlgC dialog(&model_, "");
    // With an empty current set the dialog ends with -1 without waiting for input, so no driver
    // script is needed.
    EXPECT_EQ(dialog.doModal(GetModuleHandleW(nullptr), nullptr), -1);
}

} // namespace
