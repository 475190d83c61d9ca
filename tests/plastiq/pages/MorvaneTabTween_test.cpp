// The Tween page in the stand-in main window: targets loaded through the file dialog, weights set
// with the trackbars' keys and thumbs, the blended face checked against the saved coefficients.

#include "TabHostTest.h"

#include "../shell/ScreenPictures.h"
#include "../face/TestModelSet.h"
#include "FileDialogUser.h"
#include "MessagePump.h"
#include "plastiq/face/MvFile.h"
#include "support/MessageBoxRecorder.h"

#include <commctrl.h>

#include <cmath>
#include <direct.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Checks the Tween page, which blends the shown face from an anchor face toward a target face
// loaded from an MV file, one weight per coefficient block set by a trackbar. A target is loaded
// by clicking the load button while the file dialog is primed with a path. Moving a trackbar
// rewrites the matching block of the face, and with a sync lock on it also moves its partner
// trackbar. `blended` recomputes the expected block so that each trackbar position can be compared
// with the face's coefficients. Failed loads must raise one error box and leave the target and the
// face as they were.
constexpr int symmetricShape = MorvaneTabTweenC::firstTrackbarId;
// Trackbar ids follow block order: index 0 is symmetric shape, 1 symmetric colour, 2 asymmetric
// shape, 3 asymmetric colour, counted from `firstTrackbarId`.
constexpr int symmetricColour = MorvaneTabTweenC::firstTrackbarId + 1;
constexpr int asymmetricShape = MorvaneTabTweenC::firstTrackbarId + 2;
constexpr int asymmetricColour = MorvaneTabTweenC::firstTrackbarId + 3;

std::string fullPath(const std::string& name)
{
    char path[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), MAX_PATH, path, nullptr);
    return path;
}

// A face unlike the average in every block, saved with the given basis ids; the path.
std::string writeTarget(const std::string& name, const QanCompSamC& model, int32_t geometryId, int extraRows = 0)
{
    QanSavedFace saved;
    saved.geometryBasisId = geometryId;
    saved.textureBasisId = model.textureBasisId();
    for (int b = 0; b < 4; ++b) {
        // `extraRows` lengthens only block 0, so the file no longer matches the model's block
        // sizes; the "wrong size" case relies on this.
        const uint32_t rows = model.coeffs().block(b).rows() + (b == 0 && extraRows > 0 ? extraRows : 0);
        QanBlock block(rows, 1);
        for (uint32_t r = 0; r < rows; ++r)
            block(r, 0) = 0.8f * std::sin(1.7f * static_cast<float>(r) + static_cast<float>(b));
        saved.coeffs.block(b) = block;
    }
    const std::string path = fullPath(name);
    EXPECT_TRUE(qanSaveMvFile(path, saved)) << path;
    return path;
}

QanCoeffSet savedCoeffs(const std::string& path)
{
    int32_t geometryId = 0;
    int32_t textureId = 0;
    QanCoeffSet coeffs;
    EXPECT_TRUE(qanReadMvCoeffs(path, geometryId, textureId, coeffs)) << path;
    return coeffs;
}

void loadTarget(MorvaneTabTweenC& tween, const std::string& path)
{
    // The dialog must be primed before the click, because the click opens it; `acted` confirms the
    // dialog was answered.
    nextDialogTypes(path);
    click(GetDlgItem(tween.handle(), MorvaneTabTweenC::loadTargetId));
    EXPECT_TRUE(dialogUser.acted);
}

// What the model's blend makes of block `index`: (1 - w) a + w t, then the caricature level
// (symmetric blocks) or the asymmetry level (asymmetric blocks) brought to the level between
// the two faces, the nearer face's level outside 0..1.
QanBlock blended(const QanControlsC& controls, const QanCoeffSet& a, const QanCoeffSet& t, int index, float w)
{
    // Block index maps to (channel, kind) as index = 2 channel + kind; for example, index 3 is
    // channel 1 (colour), kind 1 (asymmetric).
    const int channel = index / 2;
    const int kind = index % 2;
    QanCoeffSet set = a;
    set.block(index) = a.block(index).mulScalar(1.0f - w) + t.block(index).mulScalar(w);
    const float levelA = controls.caricature(0, channel, kind, a);
    const float levelT = controls.caricature(0, channel, kind, t);
    // Example: w = 1.5 takes levelT and w = -0.5 takes levelA, while w = 0.25 gives 0.75 levelA +
    // 0.25 levelT.
    const float level = w >= 1.0f ? levelT : w <= 0.0f ? levelA : (1.0f - w) * levelA + w * levelT;
    controls.setCaricature(0, channel, kind, level, set);
    return set.block(index);
}

void expectBlockNear(const QanBlock& actual, const QanBlock& expected, const char* what)
{
    ASSERT_EQ(actual.rows(), expected.rows()) << what;
    for (uint32_t r = 0; r < actual.rows(); ++r)
        EXPECT_NEAR(actual(r, 0), expected(r, 0), 1e-3f * (1.0f + std::fabs(expected(r, 0)))) << what << " row " << r;
}

// Moves the thumb as a drag does: track, position, end.
void dragThumb(HWND trackbar, int position)
{
    // TBM_SETPOS moves the thumb first, so the page reads the new position when the scroll
    // messages arrive; the three WM_VSCROLL codes then follow the order a real drag sends them in.
    SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    HWND page = GetParent(trackbar);
    const auto trackbarParam = reinterpret_cast<LPARAM>(trackbar);
    SendMessageW(page, WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(position)), trackbarParam);
    SendMessageW(page, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(position)), trackbarParam);
    SendMessageW(page, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), trackbarParam);
    pumpMessages();
}

// A host of its own: the face's pictures are drawn in this host's view only.
class TweenPageTest : public TabHostTest {};

} // namespace

TEST_F(TweenPageTest, BlendsEachBlockTowardTheSavedTargetByItsWeight)
{
    // Two sliders are moved off their defaults first, so the anchor differs from the average face
    // and a blend toward the target is not mistaken for a reset.
    face_->setSliderValue(0, 0, 1, 2.0f);
    face_->setSliderValue(1, 0, 0, -1.5f);
    const QanCoeffSet anchor = face_->coeffs();
    const std::string path = writeTarget("tween-target.mv", *face_, face_->geometryBasisId());
    const QanCoeffSet target = savedCoeffs(path);

    host_->selectTab(tabTween);
    MorvaneTabTweenC& tween = host_->tabs.tweenPage();
    EXPECT_EQ(item(tween, asymmetricColour), nullptr) << "the model has no asymmetric colour controls";
    EXPECT_EQ(item(tween, MorvaneTabTweenC::asymmetricSyncLockId), nullptr);
    // The camera is set away from its reset angles, so the checks below can see that loading a
    // target resets it.
    host_->viewer.setAzimuthElevation(1.2f, -0.4f);
    loadTarget(tween, path);
    ASSERT_TRUE(tween.hasPreviews());
    for (int b = 0; b < 4; ++b)
        expectBlockNear(tween.targetFace().block(b), target.block(b), "target");
    EXPECT_FLOAT_EQ(host_->viewer.azimuthAngle(), 0.35f) << "loading a target resets the camera";
    EXPECT_FLOAT_EQ(host_->viewer.elevationAngle(), 0.2f);
    for (int b = 0; b < 4; ++b)
        expectBlockNear(face_->coeffs().block(b), anchor.block(b), "all weights 0");
    EXPECT_TRUE(saveWindowPicture(host_->handle(), "tween-target-unit16.bmp"));

    // Symmetric shape, with the sync lock on: the colour trackbar follows.
    struct Case {
        int position;
        WPARAM key; // 0: dragged
    };
    // Positions run from -50 to 150, so w = position / 100 runs from -0.5 to 1.5; End and Home
    // reach the two ends, and the others are drags.
    const Case cases[] = {{100, 0}, {150, VK_END}, {-50, VK_HOME}, {0, 0}, {100, 0}};
    const QanControlsC& controls = face_->controls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        if (c.key != 0)
            pressKey(item(tween, symmetricShape), c.key);
        else
            dragThumb(item(tween, symmetricShape), c.position);
        const float w = static_cast<float>(c.position) / 100.0f;
        EXPECT_EQ(trackbarPosition(item(tween, symmetricColour)), c.position);
        // With the sync lock on, both symmetric blocks are expected at the same weight, while the
        // asymmetric shape block must keep the anchor's value.
        expectBlockNear(face_->coeffs().block(0, 0), blended(controls, anchor, target, 0, w), "symmetric shape");
        expectBlockNear(face_->coeffs().block(1, 0), blended(controls, anchor, target, 2, w), "symmetric colour");
        expectBlockNear(face_->coeffs().block(0, 1), anchor.block(0, 1), "asymmetric shape");
    }
    // The last case leaves the weight at 1, so the colour block must equal the saved target.
    expectBlockNear(face_->coeffs().block(1, 0), target.block(1, 0), "symmetric colour at 100");
    EXPECT_TRUE(saveWindowPicture(host_->handle(), "tween-blended-unit16.bmp"));

    // The lone asymmetric trackbar; then without the sync lock only the moved trackbar changes.
    pressKey(item(tween, asymmetricShape), VK_END);
    // End takes the asymmetric shape trackbar to 150 (w = 1.5), so the expected level is the
    // target's.
    expectBlockNear(face_->coeffs().block(0, 1), blended(controls, anchor, target, 1, 1.5f), "asymmetric shape");
    click(item(tween, MorvaneTabTweenC::syncLockId));
    EXPECT_EQ(SendMessageW(item(tween, MorvaneTabTweenC::syncLockId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // With the lock off, Home moves only the shape trackbar; the colour trackbar stays at 100 and
    // its block stays the target's.
    pressKey(item(tween, symmetricShape), VK_HOME);
    EXPECT_EQ(trackbarPosition(item(tween, symmetricColour)), 100);
    expectBlockNear(face_->coeffs().block(1, 0), target.block(1, 0), "symmetric colour stays");
    // The second click turns the sync lock back on for the rest of the test.
    click(item(tween, MorvaneTabTweenC::syncLockId));

    // One undo step for each run of one trackbar.
    ASSERT_EQ(host_->steps.size(), 3u);
    EXPECT_EQ(host_->pushes.front().tag, symmetricShape);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(host_->undo());
    for (int b = 0; b < 4; ++b)
        expectBlockNear(face_->coeffs().block(b), anchor.block(b), "after undo");

    // Told by the main window that a face was opened, the page blends from that face.
    pressKey(item(tween, symmetricShape), VK_END);
    face_->setSliderValue(0, 0, 2, 1.0f);
    const QanCoeffSet opened = face_->coeffs();
    // The anchor message makes the current face the new anchor; the target is kept, every trackbar
    // returns to 0 and the face itself is not re-blended.
    SendMessageW(tween.handle(), qanMsgTweenAnchor, 0, 0);
    EXPECT_TRUE(tween.anchorFace() == opened);
    for (int b = 0; b < 4; ++b)
        expectBlockNear(tween.targetFace().block(b), target.block(b), "target kept");
    EXPECT_TRUE(face_->coeffs() == opened);
    for (int id : {symmetricShape, symmetricColour, asymmetricShape})
        EXPECT_EQ(trackbarPosition(item(tween, id)), 0) << id;
    for (int block = 0; block < 4; ++block)
        EXPECT_EQ(tween.position(block), 0);
}

TEST_F(TweenPageTest, RefusesForeignAndBrokenTargetsWithTheirMessages)
{
    host_->selectTab(tabTween);
    MorvaneTabTweenC& tween = host_->tabs.tweenPage();
    const std::string good = writeTarget("tween-good.mv", *face_, face_->geometryBasisId());
    // A good target is loaded first, so each failed load below can be checked to keep this target
    // and the shown face.
    loadTarget(tween, good);
    const QanCoeffSet target = tween.targetFace();
    const QanCoeffSet shown = face_->coeffs();

    const std::string truncated = fullPath("tween-truncated.mv");
    {
        std::ifstream in(good, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first half of a valid file's bytes is written, which gives a file that starts
        // well but ends early.
        std::ofstream(truncated, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    struct Case {
        std::string path;
        const wchar_t* message;
    };
    const Case cases[] = {
        {writeTarget("tween-other-model.mv", *face_, face_->geometryBasisId() + 1), L"Incompatible MV version."},
        {writeTarget("tween-wrong-size.mv", *face_, face_->geometryBasisId(), 1),
         L"MV file corrupted.  Unable to load data."},
        {truncated, L"Unable to load face data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MessageBoxRecorder boxes;
        loadTarget(tween, c.path);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(boxes.boxes()[0].caption, L"Error");
        // Only the icon bits of the box type are compared, so that other flags in the type can't
        // affect the check.
        EXPECT_EQ(boxes.boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_TRUE(tween.targetFace() == target);
        EXPECT_TRUE(face_->coeffs() == shown);
    }
}

TEST(TweenWithAsymmetricColourTest, TheAsymmetricColourBlockBlendsWithItsOwnSyncedTrackbar)
{
    const std::string folder = "tween-model";
    // The model set is written to its own folder, so that its parts can be added from
    // `folder/head` and `folder/ear`.
    _mkdir(folder.c_str());
    const std::string controlFile = testmodel::writeModelSet(folder, testmodel::Sizes{});
    QanViewGraphicsC graphics;
    QanCompSamC model;
    model.setGraphics(&graphics);
    ASSERT_TRUE(model.loadControls(controlFile));
    ASSERT_TRUE(model.addPartFromBase(folder + "/head"));
    ASSERT_TRUE(model.addPartFromBase(folder + "/ear"));
    // This model must have a non-empty asymmetric colour block, or the fourth trackbar and the
    // asymmetric sync lock would not exist to test.
    ASSERT_GT(model.coeffs().block(1, 1).rows(), 0u);
    PageHost host;
    ASSERT_TRUE(host.open(model, 12, 900, 640));
    host.selectTab(tabTween);
    MorvaneTabTweenC& tween = host.tabs.tweenPage();
    // Every id from the first trackbar through the asymmetric sync lock must be a control here,
    // unlike on the default model's page.
    for (int id = MorvaneTabTweenC::firstTrackbarId; id <= MorvaneTabTweenC::asymmetricSyncLockId; ++id)
        EXPECT_NE(GetDlgItem(tween.handle(), id), nullptr) << id;

    const QanCoeffSet anchor = model.coeffs();
    const std::string path = writeTarget("tween-model-target.mv", model, model.geometryBasisId());
    const QanCoeffSet target = savedCoeffs(path);
    loadTarget(tween, path);
    pressKey(GetDlgItem(tween.handle(), asymmetricColour), VK_END);
    // End on the asymmetric colour trackbar also moves the asymmetric shape trackbar to 150,
    // through the asymmetric sync lock.
    EXPECT_EQ(trackbarPosition(GetDlgItem(tween.handle(), asymmetricShape)), 150);
    const QanControlsC& controls = model.controls();
    expectBlockNear(model.coeffs().block(1, 1), blended(controls, anchor, target, 3, 1.5f), "asymmetric colour");
    expectBlockNear(model.coeffs().block(0, 1), blended(controls, anchor, target, 1, 1.5f), "asymmetric shape");
    // The symmetric blocks were not touched, so symmetric shape must keep the anchor's value.
    expectBlockNear(model.coeffs().block(0, 0), anchor.block(0, 0), "symmetric shape");
    EXPECT_TRUE(saveWindowPicture(host.handle(), "tween-asymmetric-unit12.bmp"));
}
