// The Likento wizard on its tab in a stand-in main window, driven with the mouse as a user does:
// its steps, photographs loaded through the file dialog, feature points placed, dragged, scaled
// and turned, and the wizard resuming after a change of tab. Results are read from the windows,
// the photo set and the registry.

#include "../shell/ScreenPictures.h"
#include "FileDialogUser.h"
#include "MessagePump.h"
#include "MouseInput.h"
#include "PageHost.h"
#include "TabHostTest.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/services/MorvaneRichText.h"
#include "plastiq/services/MorvaneSettings.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace {

const QimRgba8 grey{128, 128, 128, 255};
const QimRgba8 red{220, 20, 20, 255};

// A photograph of the given size with a red mark where the first template point lands.
std::string writePhoto(const std::string& name, int width, int height, LikentoKind kind)
{
    QimRgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, grey);
    const LikentoPoint first = likentoPlaceTemplate(kind, width, height)[0];
    for (int y = int(first.y) - 4; y <= int(first.y) + 4; ++y)
        for (int x = int(first.x) - 4; x <= int(first.x) + 4; ++x)
            image.setPixel(x, y, red);
    qimSaveBmp(name, image);
    return name;
}

struct Spread {
    float width;
    float height;
};

Spread spreadOf(const LikentoPoints& points)
{
    const LikentoBounds box = likentoBounds(points);
    return {box.maxX - box.minX, box.maxY - box.minY};
}

// Drags from one point to another in steps of the given size, holding the left or right button.
void drag(HWND window, POINT from, POINT to, bool right, int steps)
{
    mouseInput(window, from.x, from.y, 0);
    mouseInput(window, from.x, from.y, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= steps; ++i)
        mouseInput(window, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, 0);
    mouseInput(window, to.x, to.y, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

class LikentoPageTest : public TabHostTest {
protected:
    static void SetUpTestSuite()
    {
        LoadLibraryA("RichEd20.dll");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        TabHostTest::SetUpTestSuite();
        frontal_ = writePhoto("frontal.bmp", 400, 300, LikentoKind::frontal);
        otherFrontal_ = writePhoto("frontal2.bmp", 360, 480, LikentoKind::frontal);
        profile_ = writePhoto("profile.bmp", 300, 400, LikentoKind::rightProfile);
        std::ofstream("broken.bmp", std::ios::binary) << "BM this is not a picture";
        // A Targa footer sends the file to the program's own reader, which names the file.
        std::ofstream("broken.tga", std::ios::binary)
            << std::string(40, '\x01') << std::string(8, '\0') << "TRUEVISION-XFILE." << '\0';
        // A JPEG whose frame, behind one stray byte, claims 65287 x 32520 pixels.
        const unsigned char hugeFrame[] = {0xFF, 0xD8, 0xFF, 0xE0, 0,    16, 'J', 'F',  'I',  'F', 0,    1, 1,    0,
                                           0,    1,    0,    1,    0,    0,  0,   0xFF, 0xC0, 0,   17,   8, 0x7F, 0x08,
                                           0xFF, 0x07, 3,    1,    0x11, 0,  2,   0x11, 0,    3,   0x11, 0, 0xFF, 0xD9};
        std::ofstream("huge-frame.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(hugeFrame), sizeof hugeFrame);
    }
    // The tab host's start, and the wizard at its first step.
    void SetUp() override
    {
        TabHostTest::SetUp();
        if (IsSkipped())
            return;
        page().resetWizard(nullptr);
        host_->selectTab(tabLikento);
    }

    static MorvaneTabPhotoC& page() { return host_->tabs.likentoPage(); }
    static HWND button(int id) { return GetDlgItem(page().handle(), id); }
    static void press(int id) { clickButton(button(id)); }
    static HWND stepItem(int id) { return GetDlgItem(page().stepWindow(), id); }
    static MorvaneTabLikentoStep3C& pointsPage(int slot) { return page().pointsPage(slot); }
    static const LikentoPoints& points(int slot) { return page().photoSet().points[size_t(slot)]; }

    // On the photographs step: Load of the slot, with the file dialog answered by the path.
    static void load(int slot, const std::string& path)
    {
        nextDialogTypes(path);
        clickButton(stepItem(MorvaneTabLikentoStep2C::firstLoadId + 2 * slot));
    }
    // From the first step to the frontal points with the given photograph.
    static void reachFrontalPoints(const std::string& photo)
    {
        press(MorvaneTabPhotoC::nextId);
        load(0, photo);
        press(MorvaneTabPhotoC::nextId);
    }
    // Where an image point of the shown photograph is, in the step page's client pixels.
    static POINT onScreen(int slot, LikentoPoint p)
    {
        MorvaneTabLikentoStep3C& step = pointsPage(slot);
        const LikentoScreenPoint s = likentoToScreen(step.photoView(), p);
        return {step.photoBox().left + s.x, step.photoBox().top + s.y};
    }

    static std::string frontal_, otherFrontal_, profile_;
};
std::string LikentoPageTest::frontal_, LikentoPageTest::otherFrontal_, LikentoPageTest::profile_;

TEST_F(LikentoPageTest, NextBackAndResetWalkTheStepsOfAFrontalPhotograph)
{
    MessageBoxRecorder boxes;
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepGuide);
    EXPECT_FALSE(IsWindowEnabled(button(MorvaneTabPhotoC::resetId)));
    EXPECT_FALSE(IsWindowEnabled(button(MorvaneTabPhotoC::backId)));
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepPhotos);
    EXPECT_TRUE(IsWindowEnabled(button(MorvaneTabPhotoC::backId)));

    // Without the frontal photograph the wizard says so and stays.
    press(MorvaneTabPhotoC::nextId);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"You didn't specify the frontal image.");
    EXPECT_EQ(boxes.boxes()[0].caption, L"Error");
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepPhotos);

    // The template arrives at half the size that fits, centred on the photograph.
    load(0, frontal_);
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepFrontal);
    const LikentoPoints placed = likentoPlaceTemplate(LikentoKind::frontal, 400, 300);
    ASSERT_EQ(points(0).size(), 11u);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_FLOAT_EQ(points(0)[i].x, placed[i].x) << i;

    // A face this small gets a zoomed look first; the second Next moves on, past the profiles.
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepFrontal);
    EXPECT_TRUE(pointsPage(0).inRefinement());
    EXPECT_FALSE(IsWindowEnabled(stepItem(MorvaneTabLikentoStep3C::rotateLeftId)));
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepConfirm);
    EXPECT_NE(button(MorvaneTabPhotoC::startId), nullptr);
    EXPECT_EQ(button(MorvaneTabPhotoC::nextId), nullptr);
    EXPECT_FALSE(IsWindowEnabled(stepItem(MorvaneTabLikentoStep4C::sideDetailId)));

    // Back returns to the frontal points, leaves the zoom, then goes to the photographs.
    press(MorvaneTabPhotoC::backId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepFrontal);
    EXPECT_EQ(button(MorvaneTabPhotoC::startId), nullptr);
    press(MorvaneTabPhotoC::backId);
    EXPECT_FALSE(pointsPage(0).inRefinement());
    EXPECT_TRUE(IsWindowEnabled(stepItem(MorvaneTabLikentoStep3C::rotateLeftId)));
    press(MorvaneTabPhotoC::backId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepPhotos);

    press(MorvaneTabPhotoC::resetId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepGuide);
    EXPECT_FALSE(page().photoSet().isLoaded(0));
    EXPECT_TRUE(points(0).empty());
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(LikentoPageTest, ProfilesAddTheirOwnPointStepsAndTheirMessages)
{
    MessageBoxRecorder boxes;
    press(MorvaneTabPhotoC::nextId);
    load(0, frontal_);
    load(2, profile_);
    press(MorvaneTabPhotoC::nextId);
    press(MorvaneTabPhotoC::nextId); // zoom
    press(MorvaneTabPhotoC::nextId);
    // The left profile is not loaded: its step is skipped.
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepRight);
    EXPECT_EQ(points(2).size(), 9u);

    // Points lost on the way (here: cleared behind the page's back) are asked for.
    page().photoSet().points[2].clear();
    press(MorvaneTabPhotoC::nextId);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"You didn't assign fiducials for the right profile image.");
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepRight);

    press(MorvaneTabPhotoC::backId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepFrontal);
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepRight);
    press(MorvaneTabPhotoC::nextId); // the points are placed again: zoom, then on
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepConfirm);
    EXPECT_TRUE(IsWindowEnabled(stepItem(MorvaneTabLikentoStep4C::sideDetailId)));
}

TEST_F(LikentoPageTest, ThePhotographsStepLoadsReplacesAndRemovesPhotographs)
{
    MessageBoxRecorder boxes;
    press(MorvaneTabPhotoC::nextId);
    load(0, frontal_);
    ASSERT_TRUE(page().photoSet().isLoaded(0));
    EXPECT_EQ(page().photoSet().photos[0].width(), 400);

    // Files that give no photograph say why, and the slot keeps its photograph.
    const struct {
        const char* path;
        const wchar_t* reason;
    } failures[] = {{"broken.bmp", L"does not give its size"},
                    {"broken.tga", L"broken.tga"},
                    {"huge-frame.jpg", L"65287 x 32520 pixels"}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        boxes.clear();
        load(0, failure.path);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const std::wstring text = boxes.boxes()[0].text;
        EXPECT_EQ(text.rfind(L"Unable to load image!\n\n", 0), 0u) << std::string(text.begin(), text.end());
        EXPECT_GT(text.size(), std::wstring(L"Unable to load image!\n\n").size());
        EXPECT_NE(text.find(failure.reason), std::wstring::npos);
        EXPECT_EQ(page().photoSet().photos[0].width(), 400);
    }

    // Points placed on the old photograph go with it; the new one gets the template again.
    press(MorvaneTabPhotoC::nextId);
    const POINT first = onScreen(0, points(0)[0]);
    drag(page().stepWindow(), first, {first.x + 10, first.y + 10}, false, 5);
    const LikentoPoint moved = points(0)[0];
    press(MorvaneTabPhotoC::backId);
    load(0, otherFrontal_);
    EXPECT_TRUE(points(0).empty());
    press(MorvaneTabPhotoC::nextId);
    EXPECT_EQ(points(0).size(), 11u);
    EXPECT_NE(points(0)[0].x, moved.x);

    // Cancel empties the slot.
    press(MorvaneTabPhotoC::backId);
    clickButton(stepItem(MorvaneTabLikentoStep2C::firstLoadId + 1));
    EXPECT_FALSE(page().photoSet().isLoaded(0));
    EXPECT_TRUE(points(0).empty());
}

TEST_F(LikentoPageTest, TheMouseMovesOnePointOrAllAndScalesThemWithinThePhotograph)
{
    reachFrontalPoints(frontal_);
    HWND step = page().stepWindow();
    const float scale = pointsPage(0).photoView().scaleX;

    // A point under the pointer at the press moves alone, by the pointer's whole way from the press
    // in photograph pixels.
    const LikentoPoints before = points(0);
    drag(step, onScreen(0, before[4]), {onScreen(0, before[4]).x + 20, onScreen(0, before[4]).y + 12}, false, 4);
    EXPECT_NEAR(points(0)[4].x - before[4].x, 20 / scale, 0.01f);
    EXPECT_NEAR(points(0)[4].y - before[4].y, 12 / pointsPage(0).photoView().scaleY, 0.01f);
    for (size_t i = 0; i < before.size(); ++i) {
        if (i != 4) {
            EXPECT_EQ(points(0)[i].x, before[i].x) << i;
        }
    }

    // Away from every point the whole pattern moves.
    const LikentoPoints pattern = points(0);
    const LikentoViewMapping& view = pointsPage(0).photoView();
    const RECT picture{pointsPage(0).photoBox().left + view.offsetX, pointsPage(0).photoBox().top + view.offsetY,
                       pointsPage(0).photoBox().left + view.offsetX + view.width,
                       pointsPage(0).photoBox().top + view.offsetY + view.height};
    const POINT corner{picture.left + 3, picture.top + 3};
    drag(step, corner, {corner.x + 15, corner.y}, false, 3);
    EXPECT_NEAR(points(0)[0].x - pattern[0].x, 15 / scale, 0.01f);
    EXPECT_NEAR(points(0)[10].x - pattern[10].x, 15 / scale, 0.01f);

    // The right button upward grows the pattern by 2% per message about its centroid.
    const Spread small = spreadOf(points(0));
    const POINT middle{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
    drag(step, middle, {middle.x, middle.y - 3}, true, 3);
    EXPECT_NEAR(spreadOf(points(0)).width, small.width * 1.02f * 1.02f, 0.05f);

    // Downward, however long, it keeps a spread the user can grow again; upward it stays on the
    // photograph. The pointer stays on the picture, where the button's release opens no menu.
    const POINT top{middle.x, picture.top + 4};
    const POINT bottom{middle.x, picture.bottom - 4};
    for (int i = 0; i < 6; ++i)
        drag(step, top, bottom, true, 40);
    const Spread least = spreadOf(points(0));
    EXPECT_GE(std::max(least.width, least.height), likentoMinimumSpread * 0.98f);
    EXPECT_LT(std::max(least.width, least.height), likentoMinimumSpread * 1.5f);
    for (int i = 0; i < 6; ++i)
        drag(step, bottom, top, true, 40);
    EXPECT_GT(spreadOf(points(0)).width, 100.0f);
    for (const LikentoPoint& p : points(0)) {
        EXPECT_TRUE(p.x >= -0.5f && p.x <= 399.5f) << p.x;
        EXPECT_TRUE(p.y >= -0.5f && p.y <= 299.5f) << p.y;
    }

    // Moved against an edge, the pattern stops there whole.
    const LikentoPoints grown = points(0);
    for (int i = 0; i < 5; ++i)
        drag(step, corner, {corner.x + 150, corner.y}, false, 3);
    EXPECT_NEAR(spreadOf(points(0)).width, spreadOf(grown).width, 0.01f);
    EXPECT_NEAR(spreadOf(points(0)).height, spreadOf(grown).height, 0.01f);
    for (const LikentoPoint& p : points(0))
        EXPECT_LE(p.x, 399.5f);
}

TEST_F(LikentoPageTest, TurningThePhotographTurnsItsPointsWithIt)
{
    reachFrontalPoints(frontal_);
    const auto pixelUnder = [](const LikentoPoint& p) {
        return page().photoSet().photos[0].pixel(int(std::lround(p.x)), int(std::lround(p.y)));
    };
    ASSERT_EQ(pixelUnder(points(0)[0]).r, red.r);
    for (int id : {MorvaneTabLikentoStep3C::rotateRightId, MorvaneTabLikentoStep3C::rotateRightId,
                   MorvaneTabLikentoStep3C::rotateLeftId}) {
        clickButton(stepItem(id));
        const QimRgba8 under = pixelUnder(points(0)[0]);
        EXPECT_EQ(under.r, red.r) << id;
        EXPECT_EQ(under.g, red.g) << id;
    }
    EXPECT_EQ(page().photoSet().photos[0].width(), 300);
    EXPECT_EQ(page().photoSet().photos[0].height(), 400);
}

TEST_F(LikentoPageTest, AChangeOfTabKeepsTheStepThePointsAndTheZoom)
{
    reachFrontalPoints(frontal_);
    const POINT first = onScreen(0, points(0)[2]);
    drag(page().stepWindow(), first, {first.x - 6, first.y + 4}, false, 2);
    press(MorvaneTabPhotoC::nextId);
    ASSERT_TRUE(pointsPage(0).inRefinement());
    const LikentoPoints kept = points(0);

    // The tab host hands the page the wheel, which the page keeps.
    const WPARAM towardsUser = static_cast<WPARAM>(static_cast<WORD>(-WHEEL_DELTA)) << 16;
    EXPECT_EQ(SendMessageW(host_->tabs.handle(), WM_MOUSEWHEEL, towardsUser, 0), 0);

    host_->selectTab(tabShape);
    EXPECT_EQ(page().stepWindow(), nullptr);
    host_->selectTab(tabLikento);
    EXPECT_EQ(page().step(), MorvaneTabPhotoC::stepFrontal);
    EXPECT_TRUE(pointsPage(0).inRefinement());
    EXPECT_FALSE(IsWindowEnabled(stepItem(MorvaneTabLikentoStep3C::rotateLeftId)));
    ASSERT_EQ(points(0).size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(points(0)[i].x, kept[i].x) << i;
}

TEST_F(LikentoPageTest, TheDetailOptionsAreWrittenAsTheyAreClicked)
{
    ScratchRegistryKey registry;
    morvaneWriteUseSidePhotoDetail(true);
    reachFrontalPoints(frontal_);
    press(MorvaneTabPhotoC::nextId);
    press(MorvaneTabPhotoC::nextId);
    ASSERT_EQ(page().step(), MorvaneTabPhotoC::stepConfirm);
    EXPECT_EQ(IsDlgButtonChecked(page().stepWindow(), MorvaneTabLikentoStep4C::facialHairId), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page().stepWindow(), MorvaneTabLikentoStep4C::sideDetailId), BST_CHECKED);
    clickButton(stepItem(MorvaneTabLikentoStep4C::facialHairId));
    bool on = true;
    ASSERT_TRUE(morvaneReadPreserveFacialHair(&on));
    EXPECT_FALSE(on);
    EXPECT_EQ(IsDlgButtonChecked(page().stepWindow(), MorvaneTabLikentoStep4C::facialHairId), BST_UNCHECKED);
    clickButton(stepItem(MorvaneTabLikentoStep4C::facialHairId));
    ASSERT_TRUE(morvaneReadPreserveFacialHair(&on));
    EXPECT_TRUE(on);
}

TEST_F(LikentoPageTest, TheGuidelinesLinkOpensThroughTheShellsLinkCheck)
{
    std::vector<std::wstring> opened;
    morvaneSetLinkOpener([&opened](HWND, const std::wstring& address) { opened.push_back(address); });
    HWND text = nullptr;
    EnumChildWindows(
        page().stepWindow(),
        [](HWND child, LPARAM found) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == "RichEdit20W")
                *reinterpret_cast<HWND*>(found) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    ASSERT_NE(text, nullptr);
    const std::wstring address = L"https://www.morvane.example/likento/photo-guidelines";
    std::vector<wchar_t> all(size_t(GetWindowTextLengthW(text)) + 1);
    GetWindowTextW(text, all.data(), int(all.size()));
    const size_t at = std::wstring(all.data()).find(address);
    ASSERT_NE(at, std::wstring::npos);
    POINTL where{};
    SendMessageW(text, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&where), LPARAM(at + 5));
    clickAt(text, where.x + 2, where.y + 4);
    morvaneSetLinkOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], address);
}

TEST_F(LikentoPageTest, ScreenshotsOfEveryStep)
{
    // The suite's window would show through where the two overlap on the screen.
    ShowWindow(host_->handle(), SW_HIDE);
    for (const SIZE size : {SIZE{1100, 760}, SIZE{1260, 980}}) {
        PageHost shots;
        ASSERT_TRUE(shots.open(*face_, 16, size.cx, size.cy, defaultModelInfo()));
        shots.selectTab(tabLikento);
        MorvaneTabPhotoC& wizard = shots.tabs.likentoPage();
        const auto shoot = [&](const std::string& name) {
            EXPECT_TRUE(saveWindowPicture(shots.handle(), "likento-" + name + "-" + std::to_string(size.cx) + ".bmp"))
                << name;
        };
        const auto pressIn = [&](int id) { clickButton(GetDlgItem(wizard.handle(), id)); };
        shoot("step1");
        pressIn(MorvaneTabPhotoC::nextId);
        wizard.photoSet().photos[0] = QimRgbaImage(400, 300, 128.0);
        wizard.photoSet().photos[2] = QimRgbaImage(300, 400, 160.0);
        pressIn(MorvaneTabPhotoC::backId);
        pressIn(MorvaneTabPhotoC::nextId);
        shoot("step2");
        pressIn(MorvaneTabPhotoC::nextId);
        shoot("step3-frontal");
        pressIn(MorvaneTabPhotoC::nextId);
        shoot("step3-frontal-zoom");
        pressIn(MorvaneTabPhotoC::nextId);
        shoot("step3-right");
        pressIn(MorvaneTabPhotoC::nextId);
        pressIn(MorvaneTabPhotoC::nextId);
        shoot("step4");
    }
    ShowWindow(host_->handle(), SW_SHOW);
}

} // namespace
