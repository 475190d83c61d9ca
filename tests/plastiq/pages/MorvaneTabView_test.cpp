// The View page and its light-source panel in a stand-in main window: clicks, keys, typed text
// and a chosen photograph, checked against the view's settings and the pixels it draws.

#include "../shell/ScreenPictures.h"
#include "FileDialogUser.h"
#include "MessagePump.h"
#include "PageHost.h"
#include "TabHostTest.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/image/QimBmpFile.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Checks the View page and its light-source panel through a test host: shading, texture,
// wireframe, shiny and rotation buttons, a photograph drawn over or behind the face, typed and
// slid light values, and lighting presets. `SetUp` writes known view settings and lights before
// selecting the tab, so each test starts from the same picture. Results are checked on the
// viewer's fields and on its rendered frames. Frames are compared by counting differing pixels, by
// the share of coloured face pixels, by mean brightness, and by the expected alpha blend of single
// pixels. Error cases record message boxes instead of showing them.
const QimRgba8 photoColour{0, 200, 0, 255};
// The background is set to this colour in `SetUp`, so helpers can tell face pixels from background
// by an exact colour match.
const COLORREF backgroundColour = RGB(30, 30, 50);

bool checked(HWND button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string fullPath(const std::string& name)
{
    char path[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), MAX_PATH, path, nullptr);
    return path;
}

// A photograph taller than wide, so that it fills the view's width and reaches its left edge.
std::string writePhoto()
{
    // The photo is 48 wide and 64 high and is filled with `photoColour`, so every photo pixel can
    // be predicted by `expectBlend`.
    QimRgbaImage photo(48, 64);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, photoColour);
    const std::string path = fullPath("view-page-photo.bmp");
    EXPECT_TRUE(qimSaveBmp(path, photo));
    return path;
}

// Share of the face's pixels (those that differ from the background) that show a colour
// rather than a grey.
double colouredShare(const QimRgbaImage& frame)
{
    int face = 0;
    int coloured = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QimRgba8 p = frame.pixel(x, y);
            if (RGB(p.r, p.g, p.b) == backgroundColour)
                continue;
            ++face;
            // A pixel counts as coloured when its largest and smallest channels differ by more
            // than 12; for example, (100, 120, 100) is coloured, while (100, 100, 110) is grey.
            coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 12;
        }
    // A frame with no face pixels gives 0 rather than dividing by zero.
    return face > 0 ? static_cast<double>(coloured) / face : 0.0;
}

double meanBrightness(const QimRgbaImage& frame)
{
    double sum = 0.0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QimRgba8 p = frame.pixel(x, y);
            sum += p.r + p.g + p.b;
        }
    // Background pixels are included, so this value is only useful for comparing frames of the
    // same view.
    return sum / (3.0 * frame.width() * frame.height());
}

// The colour a photograph pixel of the given opacity gives over `under`, within rounding.
void expectBlend(const QimRgba8& seen, const QimRgba8& under, double opacity)
{
    // Opacity is truncated to an 8-bit step before mixing; for example, 0.5 gives 127 / 255 ≈
    // 0.498, while 0.4 gives exactly 102 / 255. A tolerance of 2 covers rounding per channel.
    const double alpha = std::trunc(opacity * 255.0) / 255.0;
    const auto mix = [&](int below, int above) { return below * (1.0 - alpha) + above * alpha; };
    EXPECT_NEAR(seen.r, mix(under.r, photoColour.r), 2.0);
    EXPECT_NEAR(seen.g, mix(under.g, photoColour.g), 2.0);
    EXPECT_NEAR(seen.b, mix(under.b, photoColour.b), 2.0);
}

class ViewPageTest : public TabHostTest {
protected:
    void SetUp() override
    {
        TabHostTest::SetUp();
        // If the base fixture skipped the test, there is no host to set up.
        if (IsSkipped())
            return;
        // Every test starts from the view's defaults, shown by a freshly made page.
        TestViewer& view = host_->viewer;
        view.makeCurrent();
        view.setSmoothShading(true);
        face_->setShadingMode(0);
        view.setTextureOn(true);
        view.wireframe = false;
        view.shiny = false;
        view.setRotation3Dof(false);
        view.clearUnderlay();
        view.underlayBehind = false;
        view.setUnderlayOpacity(0.4f);
        // The lights the view starts with: the second and third are off but have values of their own.
        view.ambient = 0.4f;
        view.lightLevels = {0.6f, 0.2f, 0.2f};
        view.lightAzimuths = {0.0f, 20.0f, -20.0f};
        view.lightElevations = {0.0f, 20.0f, 20.0f};
        view.lightsEnabled = {true, false, false};
        // The light fields are written directly, so `applyLights` is needed before the view draws
        // with them.
        view.applyLights();
        view.setBackgroundColour(backgroundColour);
        // The tab is selected after the view is set, so that the page's controls show these
        // values.
        host_->selectTab(tabView);
        ASSERT_TRUE(page().isOpen());
    }
    static MorvaneTabViewC& page() { return host_->tabs.viewPage(); }
    static HWND item(int id) { return GetDlgItem(page().handle(), id); }
    static HWND lightItem(int id) { return GetDlgItem(page().lightPanel().handle(), id); }
    static QimRgbaImage frame() { return host_->viewer.frame(); }
};

} // namespace

TEST_F(ViewPageTest, ShadingTextureWireframeAndShinyChangeWhatTheViewDraws)
{
    TestViewer& view = host_->viewer;
    const QimRgbaImage start = frame();
    EXPECT_TRUE(checked(item(MorvaneTabViewC::gouraudId)));
    EXPECT_TRUE(checked(item(MorvaneTabViewC::textureOnId)));

    click(item(MorvaneTabViewC::flatId));
    EXPECT_FALSE(view.isSmooth());
    // A change counts as visible above 1000 differing pixels; going back to Gouraud must give an
    // exact match with 0 differing pixels.
    EXPECT_GT(differingPixels(start, frame()), 1000);
    click(item(MorvaneTabViewC::phongId));
    EXPECT_TRUE(view.isSmooth());
    EXPECT_EQ(face_->shadingMode(), 1);
    EXPECT_GT(differingPixels(start, frame()), 1000);
    // Flat after Phong keeps the sphere flag; Gouraud clears it and gives the first picture back.
    click(item(MorvaneTabViewC::flatId));
    EXPECT_EQ(face_->shadingMode(), 1);
    EXPECT_TRUE(checked(item(MorvaneTabViewC::flatId)));
    click(item(MorvaneTabViewC::gouraudId));
    EXPECT_EQ(face_->shadingMode(), 0);
    EXPECT_EQ(differingPixels(start, frame()), 0);

    // Without texture the face is grey, and the view-options panel is told to follow.
    ASSERT_GT(colouredShare(start), 0.5);
    click(item(MorvaneTabViewC::textureOffId));
    EXPECT_FALSE(view.isTextureOn());
    EXPECT_LT(colouredShare(frame()), 0.05);
    // Each texture toggle must repaint the view-options panel exactly once, so the count goes 1
    // and then 2.
    EXPECT_EQ(host_->viewOptionsRepaints, 1);
    click(item(MorvaneTabViewC::textureOnId));
    EXPECT_EQ(host_->viewOptionsRepaints, 2);
    EXPECT_EQ(differingPixels(start, frame()), 0);

    for (int id : {MorvaneTabViewC::wireframeId, MorvaneTabViewC::shinyId}) {
        SCOPED_TRACE(id);
        click(item(id));
        EXPECT_TRUE(checked(item(id)));
        EXPECT_TRUE(id == MorvaneTabViewC::wireframeId ? view.wireframe : view.shiny);
        EXPECT_GT(differingPixels(start, frame()), 1000);
        click(item(id));
        EXPECT_FALSE(checked(item(id)));
        // Wireframe and shiny are each toggled twice, and the second click must give back the
        // first picture exactly.
        EXPECT_EQ(differingPixels(start, frame()), 0);
    }

    click(item(MorvaneTabViewC::threeDofId));
    EXPECT_TRUE(view.threeDof);
    click(item(MorvaneTabViewC::panTiltId));
    EXPECT_FALSE(view.threeDof);
    // Only the chosen radio button of a group is a tab stop.
    EXPECT_TRUE(GetWindowLongPtrW(item(MorvaneTabViewC::panTiltId), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongPtrW(item(MorvaneTabViewC::threeDofId), GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(host_->pushes.empty()) << "nothing on this page is an undo step";
}

TEST_F(ViewPageTest, APhotographShowsOverOrBehindTheFaceAtTheChosenOpacity)
{
    const QimRgbaImage start = frame();
    // x = 2 on the middle row lies in the background at the start; the photo, being taller than
    // wide, later covers it.
    const int edgeX = 2;
    const int edgeY = start.height() / 2;
    const int middleX = start.width() / 2;
    const QimRgba8 background = start.pixel(edgeX, edgeY);
    const QimRgba8 faceMiddle = start.pixel(middleX, edgeY);
    ASSERT_EQ(RGB(background.r, background.g, background.b), backgroundColour);
    // The middle pixel must be face, so that the photo can be checked over a face pixel as well as
    // over the background.
    ASSERT_NE(RGB(faceMiddle.r, faceMiddle.g, faceMiddle.b), backgroundColour) << "the face covers the middle";
    EXPECT_EQ(windowText(item(MorvaneTabViewC::photoButtonId)), "Load Photo");
    EXPECT_FALSE(IsWindowEnabled(item(MorvaneTabViewC::opacityId)));
    // With no photo loaded, the opacity trackbar and the placement buttons are disabled.
    EXPECT_FALSE(IsWindowEnabled(item(MorvaneTabViewC::underlayId)));

    nextDialogTypes(writePhoto());
    click(item(MorvaneTabViewC::photoButtonId));
    ASSERT_TRUE(host_->viewer.hasUnderlay());
    EXPECT_EQ(windowText(item(MorvaneTabViewC::photoButtonId)), "Clear Photo");
    EXPECT_TRUE(IsWindowEnabled(item(MorvaneTabViewC::opacityId)));
    // The trackbar shows the photograph's transparency: its opacity of 0.4 turned round.
    EXPECT_EQ(trackbarPosition(item(MorvaneTabViewC::opacityId)), 60);

    // Overlay: the photograph lies over background and face alike, the less the more transparent.
    HWND transparency = item(MorvaneTabViewC::opacityId);
    struct Step {
        WPARAM key;
        double opacity;
    };
    // The trackbar shows 100 minus the opacity in percent. Home is position 0 (opacity 1.0), Page
    // Down goes to 50 (0.5), Right adds 10 to reach 60 (0.4), and End is 100 (0.0).
    for (const Step& step : {Step{VK_HOME, 1.0}, Step{VK_NEXT, 0.5}, Step{VK_RIGHT, 0.4}, Step{VK_END, 0.0}}) {
        SCOPED_TRACE(step.opacity);
        pressKey(transparency, step.key);
        EXPECT_FLOAT_EQ(host_->viewer.underlayAlpha(), static_cast<float>(step.opacity));
        const QimRgbaImage shown = frame();
        expectBlend(shown.pixel(edgeX, edgeY), background, step.opacity);
        expectBlend(shown.pixel(middleX, edgeY), faceMiddle, step.opacity);
    }

    // Underlay: the photograph fills the background, and fully transparent leaves the face alone.
    click(item(MorvaneTabViewC::underlayId));
    EXPECT_TRUE(host_->viewer.underlayBehind);
    pressKey(transparency, VK_HOME);
    // Behind the face at full opacity, even the face's middle pixel shows the photo's colour.
    expectBlend(frame().pixel(middleX, edgeY), faceMiddle, 1.0);
    pressKey(transparency, VK_END);
    const QimRgbaImage behind = frame();
    // At transparency 100, the background pixel is wholly the photo, while the face pixel matches
    // the start exactly.
    expectBlend(behind.pixel(edgeX, edgeY), background, 1.0);
    const QimRgba8 faceBehind = behind.pixel(middleX, edgeY);
    EXPECT_EQ(RGB(faceBehind.r, faceBehind.g, faceBehind.b), RGB(faceMiddle.r, faceMiddle.g, faceMiddle.b));
    EXPECT_TRUE(saveWindowPicture(host_->handle(), "view-page-photo-unit16.bmp"));

    // The same button now clears the photo; the page returns to its no-photo state and to the
    // first picture.
    click(item(MorvaneTabViewC::photoButtonId));
    EXPECT_FALSE(host_->viewer.hasUnderlay());
    EXPECT_EQ(windowText(item(MorvaneTabViewC::photoButtonId)), "Load Photo");
    EXPECT_FALSE(IsWindowEnabled(item(MorvaneTabViewC::opacityId)));
    EXPECT_FALSE(IsWindowEnabled(item(MorvaneTabViewC::overlayId)));
    EXPECT_EQ(differingPixels(start, frame()), 0);
}

TEST_F(ViewPageTest, APhotographThatCannotBeReadSaysWhy)
{
    struct Case {
        const char* name;
        std::string content;
        const wchar_t* reason;
    };
    // A TGA is known by its footer; before it, a header of 64 x 64 pixels of 24 bits and no pixels.
    const std::string tgaFooter = std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
    const char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 24, 0};
    const Case cases[] = {
        {"view-page-text.bmp", "these are words, not pixels", L"not an image in a format that can be read"},
        {"view-page-footer.tga", tgaFooter, L"no pixels"},
        {"view-page-short.tga", std::string(header, sizeof header) + tgaFooter, L"corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fullPath(c.name);
        // Each case writes its own bytes under a name whose extension picks the reader: text in a
        // .bmp, and a footer alone or a header plus footer in a .tga.
        std::ofstream(path, std::ios::binary) << c.content;
        MessageBoxRecorder boxes;
        nextDialogTypes(path);
        click(item(MorvaneTabViewC::photoButtonId));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const QutMessageBoxRequest& box = boxes.boxes().front();
        EXPECT_EQ(box.caption, L"Error");
        // The box must name the file; the path is widened one char at a time, which matches the
        // box text only for plain ASCII paths.
        EXPECT_NE(box.text.find(std::wstring(path.begin(), path.end())), std::wstring::npos) << box.text.size();
        EXPECT_NE(box.text.find(c.reason), std::wstring::npos) << std::string(box.text.begin(), box.text.end());
        // A failed read must leave no photo loaded and keep the button on "Load Photo".
        EXPECT_FALSE(host_->viewer.hasUnderlay());
        EXPECT_EQ(windowText(item(MorvaneTabViewC::photoButtonId)), "Load Photo");
    }
}

TEST_F(ViewPageTest, ADisabledLightGreysItsControlsAndEachSubTabShowsItsOwnLight)
{
    MorvaneTabLightSrcC& panel = page().lightPanel();
    // These four controls follow the light's enable box, while the box itself stays enabled so
    // that the light can be switched back on.
    const int panelControls[] = {MorvaneTabLightSrcC::azimuthEditId, MorvaneTabLightSrcC::elevationEditId,
                                 MorvaneTabLightSrcC::brightnessId, MorvaneTabLightSrcC::brightnessEditId};
    ASSERT_EQ(panel.selectedLight(), 0);
    EXPECT_TRUE(checked(lightItem(MorvaneTabLightSrcC::enableId)));
    for (int id : panelControls)
        EXPECT_TRUE(IsWindowEnabled(lightItem(id))) << id;

    // The second light is off.
    const QimRgbaImage start = frame();
    clickTab(panel.tabWindow(), 1);
    EXPECT_EQ(panel.selectedLight(), 1);
    EXPECT_FALSE(checked(lightItem(MorvaneTabLightSrcC::enableId)));
    EXPECT_TRUE(IsWindowEnabled(lightItem(MorvaneTabLightSrcC::enableId)));
    for (int id : panelControls)
        EXPECT_FALSE(IsWindowEnabled(lightItem(id))) << id;

    click(lightItem(MorvaneTabLightSrcC::enableId));
    EXPECT_TRUE(host_->viewer.lightsEnabled[1]);
    for (int id : panelControls)
        EXPECT_TRUE(IsWindowEnabled(lightItem(id))) << id;
    // "20.00" is the second light's own azimuth from `SetUp`, shown once the light is enabled.
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::azimuthEditId)), "20.00");
    EXPECT_GT(meanBrightness(frame()), meanBrightness(start));
    click(lightItem(MorvaneTabLightSrcC::enableId));
    // Turning the light back off must restore the first picture exactly.
    EXPECT_EQ(differingPixels(start, frame()), 0);

    // Back on the first light: its own values, and switching it off darkens the face.
    clickTab(panel.tabWindow(), 0);
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::azimuthEditId)), "0.00");
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::brightnessEditId)), "0.60");
    // The brightness trackbar shows the level times 100, so 0.6 is position 60.
    EXPECT_EQ(trackbarPosition(lightItem(MorvaneTabLightSrcC::brightnessId)), 60);
    click(lightItem(MorvaneTabLightSrcC::enableId));
    EXPECT_FALSE(IsWindowEnabled(lightItem(MorvaneTabLightSrcC::brightnessId)));
    EXPECT_LT(meanBrightness(frame()), meanBrightness(start));
    click(lightItem(MorvaneTabLightSrcC::enableId));
    EXPECT_EQ(differingPixels(start, frame()), 0);
}

TEST_F(ViewPageTest, TypedLightValuesAreHeldToTheirRangesAndNonNumbersRefused)
{
    TestViewer& view = host_->viewer;
    enum Value { azimuth, elevation, level, ambient };
    struct Case {
        Value value;
        const char* text;
        float expected;
        const char* shown;
    };
    // Cases run in order and each one starts from the last value kept. Values are held to azimuth
    // ±180, elevation ±90, and level and ambient 0..1. Refused text ("nan", "abc", "-nan", and
    // also "-1e38" here) keeps the previous value; for example, "nan" after "400" leaves 180.
    const Case cases[] = {
        {azimuth, "45", 45.0f, "45.00"},       {azimuth, "400", 180.0f, "180.00"},
        {azimuth, "nan", 180.0f, "180.00"},    {azimuth, "-1e38", 180.0f, "180.00"},
        {azimuth, "-200", -180.0f, "-180.00"}, {elevation, "30", 30.0f, "30.00"},
        {elevation, "100", 90.0f, "90.00"},    {elevation, "inf", 90.0f, "90.00"},
        {elevation, "-95", -90.0f, "-90.00"},  {level, "0.25", 0.25f, "0.25"},
        {level, "1.5", 1.0f, "1.00"},          {level, "abc", 1.0f, "1.00"},
        {level, "-1", 0.0f, "0.00"},           {ambient, "1.5", 1.0f, "1.00"},
        {ambient, "0.2", 0.2f, "0.20"},        {ambient, "-nan", 0.2f, "0.20"},
        {ambient, "-3", 0.0f, "0.00"},
    };
    // The order must match the `Value` enum, because cases index this array with it.
    const HWND edits[] = {lightItem(MorvaneTabLightSrcC::azimuthEditId),
                          lightItem(MorvaneTabLightSrcC::elevationEditId),
                          lightItem(MorvaneTabLightSrcC::brightnessEditId), item(MorvaneTabViewC::ambientEditId)};
    const auto stored = [&](Value value) {
        switch (value) {
        case azimuth:
            return view.lightAzimuth(0);
        case elevation:
            return view.lightElevation(0);
        case level:
            return view.lightLevel(0);
        default:
            return view.ambient;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        typeInto(edits[c.value], c.text);
        EXPECT_FLOAT_EQ(stored(c.value), c.expected);
        EXPECT_EQ(windowText(edits[c.value]), c.shown);
    }
    // The last cases left both the light level and the ambient level at 0, so both trackbars must
    // sit at position 0.
    EXPECT_EQ(trackbarPosition(lightItem(MorvaneTabLightSrcC::brightnessId)), 0);
    EXPECT_EQ(trackbarPosition(item(MorvaneTabViewC::ambientId)), 0);

    // The trackbars set the same values; Tab leaves the boxes along the page's own chain.
    pressKey(lightItem(MorvaneTabLightSrcC::brightnessId), VK_END);
    EXPECT_FLOAT_EQ(view.lightLevel(0), 1.0f);
    EXPECT_EQ(windowText(edits[level]), "1.00");
    // Page Down from 0 moves 10 positions, which gives an ambient level of 0.1.
    pressKey(item(MorvaneTabViewC::ambientId), VK_NEXT);
    EXPECT_FLOAT_EQ(view.ambient, 0.1f);
    EXPECT_EQ(windowText(edits[ambient]), "0.10");
    pressKey(edits[level], VK_TAB);
    // Tab from the level box goes to the first preset, and Tab from the ambient box goes to the
    // light panel's tab control.
    EXPECT_EQ(GetFocus(), item(MorvaneTabViewC::firstPresetId));
    pressKey(edits[ambient], VK_TAB);
    EXPECT_EQ(GetFocus(), page().lightPanel().tabWindow());
}

TEST_F(ViewPageTest, PresetsSetTheAmbientLevelAndAllThreeLights)
{
    TestViewer& view = host_->viewer;
    const QimRgbaImage start = frame();
    click(item(MorvaneTabViewC::firstPresetId + 2));
    EXPECT_EQ(windowText(item(MorvaneTabViewC::firstPresetId + 2)), "PreSet 3");
    EXPECT_FLOAT_EQ(view.ambient, 0.3f);
    EXPECT_EQ(windowText(item(MorvaneTabViewC::ambientEditId)), "0.30");
    EXPECT_EQ(trackbarPosition(item(MorvaneTabViewC::ambientId)), 30);
    for (unsigned light = 0; light < 3; ++light)
        EXPECT_TRUE(view.lightsEnabled[light]) << light;
    // The panel still shows the first light, so these are that light's values under preset 3.
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::azimuthEditId)), "55.00");
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::elevationEditId)), "22.27");
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::brightnessEditId)), "0.30");
    EXPECT_GT(differingPixels(start, frame()), 1000);

    clickTab(page().lightPanel().tabWindow(), 2);
    EXPECT_TRUE(checked(lightItem(MorvaneTabLightSrcC::enableId)));
    // The third light's tab shows a different elevation from the first light's, since preset 3
    // gives each light its own values.
    EXPECT_EQ(windowText(lightItem(MorvaneTabLightSrcC::elevationEditId)), "26.57");
    // Preset 1 restores the `SetUp` lighting: ambient 0.4 with the third light off, so its
    // controls grey and the picture matches the start.
    click(item(MorvaneTabViewC::firstPresetId));
    EXPECT_FLOAT_EQ(view.ambient, 0.4f);
    EXPECT_FALSE(checked(lightItem(MorvaneTabLightSrcC::enableId)));
    EXPECT_FALSE(IsWindowEnabled(lightItem(MorvaneTabLightSrcC::elevationEditId)));
    EXPECT_EQ(differingPixels(start, frame()), 0);
}

TEST_F(ViewPageTest, ScreenshotsAtBothLayoutUnits)
{
    for (int unit : {16, 12}) {
        PageHost shots;
        // Each unit gets a window size of its own, 1100 by 760 at 16 and 800 by 580 at 12. The
        // host is made per loop pass, so it is gone before the next one opens.
        ASSERT_TRUE(shots.open(*face_, unit, unit == 16 ? 1100 : 800, unit == 16 ? 760 : 580, defaultModelInfo()));
        shots.selectTab(tabView);
        // The second light's tab is chosen so that the picture shows a disabled light's greyed
        // controls.
        clickTab(shots.tabs.viewPage().lightPanel().tabWindow(), 1);
        const std::string name = "view-page-unit" + std::to_string(unit) + ".bmp";
        EXPECT_TRUE(saveWindowPicture(shots.handle(), name)) << name;
    }
}
