/*
 * Tests the Change Model Parts dialog, which divides the set's parts between a shown list and a
 * hidden list. SetUp loads only the head, under the upper-case name HEAD, and sets one shape
 * coefficient to 1.5. With that value set, a change of parts that reset the face would show. run()
 * drives the dialog with a script and keeps its end value and the closed message boxes.
 */
#include "plastiq/shell/MorvaneChangeSubDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "ModelSetFolders.h"
#include "plastiq/shell/MorvaneDialogIds.h"

#include <algorithm>

namespace {

using Names = std::vector<std::string>;
using Texts = std::vector<std::wstring>;

class ChangeModelPartsTest : public ModelSetFoldersTest {
protected:
    void SetUp() override
    {
        makeSet("dlgPartsSet");
        // The head is loaded as HEAD, so the dialog has to match the part name to the set's "head"
        // regardless of case.
        ASSERT_TRUE(model_.addPartFromBase(folderOf("dlgPartsSet") + "HEAD"));
        model_.getCoeffs(before_);
        // A non-zero coefficient lets the later comparison tell a kept face from one reloaded with
        // default coefficients.
        before_.block(QAN_SHAPE, QAN_SYMMETRIC)(0, 0) = 1.5f;
        ASSERT_TRUE(model_.setCoeffs(before_));
    }

    INT_PTR run(DialogDriver::Script script)
    {
        DialogDriver driver;
        driver.onDialog(L"Change Model Parts", std::move(script));
        MorvaneChangeSubModalDlgC dialog(&model_, "dlgPartsSet");
        const INT_PTR result = dialog.doModal(GetModuleHandleW(nullptr), nullptr);
        boxes_ = driver.messageBoxes();
        return result;
    }

    QanCompSamC model_;
    QanCoeffSet before_;
    Texts boxes_;
};

TEST_F(ChangeModelPartsTest, ALoadedPartIsShownWhateverItsCaseAndOkAddsTheMovedPart)
{
    Texts shown, hidden, shownAfter;
    const INT_PTR result = run([&](HWND dialog) {
        shown = listEntries(dialog, MORVANE_PARTS_SHOWN);
        hidden = listEntries(dialog, MORVANE_PARTS_HIDDEN);
        selectListEntries(dialog, MORVANE_PARTS_HIDDEN, {0});
        clickButton(dialog, MORVANE_PARTS_SHOW);
        shownAfter = listEntries(dialog, MORVANE_PARTS_SHOWN);
        saveWindowPicture(dialog, "change_model_parts.bmp");
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (Texts{L"head"}));
    EXPECT_EQ(hidden, (Texts{L"ear"}));
    // The shown list stays sorted after the moved entry joins it.
    EXPECT_TRUE(std::is_sorted(shownAfter.begin(), shownAfter.end()));
    EXPECT_EQ(shownAfter.size(), 2u);
    Names parts = partsOf(model_);
    // Names are lower-cased before the comparison, because the head may keep the upper-case name
    // it was loaded under.
    std::transform(parts.begin(), parts.end(), parts.begin(), [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), ::tolower);
        return s;
    });
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (Names{"ear", "head"}));
    EXPECT_EQ(model_.coeffs(), before_) << "the face survives the change of parts";
}

TEST_F(ChangeModelPartsTest, RemovingEveryPartIsRefusedAndCancelChangesNothing)
{
    Texts shownAfterRefusal;
    const INT_PTR result = run([&](HWND dialog) {
        // Showing all parts and then hiding all of them empties the shown list, which is the case
        // OK must refuse.
        clickButton(dialog, MORVANE_PARTS_SHOW_ALL);
        clickButton(dialog, MORVANE_PARTS_HIDE_ALL);
        clickButton(dialog, IDOK); // refused: the dialog stays
        shownAfterRefusal = listEntries(dialog, MORVANE_PARTS_SHOWN);
        EXPECT_EQ(listEntries(dialog, MORVANE_PARTS_HIDDEN).size(), 2u);
        clickButton(dialog, IDCANCEL);
    });
    // Cancel ends with 0. The one closed box is the refusal, and the model keeps its single part
    // and its coefficients.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shownAfterRefusal.empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(partsOf(model_).size(), 1u);
    EXPECT_EQ(model_.coeffs(), before_);
}

} // namespace
