// The tab host and its pages in a stand-in main window, driven by clicks, keys and typed text.

#include "TabHostTest.h"

#include "../shell/ScreenPictures.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>

// Visits every tab once and checks which pages are open, which menu is installed and where the
// page is placed.
TEST_F(TabHostTest, EveryTabShowsOnlyItsOwnPageAndInstallsItsMenu)
{
    MorvaneTabMainWinC& tabs = host_->tabs;
    // Generate is selected already: it comes last, so that every tab is a change of tab.
    for (int step = 1; step <= morvaneTabCount; ++step) {
        // Steps 1 to count give tabs 1 up to count - 1 and then 0, so tab 0 is visited last and
        // every visit changes the tab.
        const int tab = step % morvaneTabCount;
        SCOPED_TRACE(tab);
        host_->selectTab(tab);
        ASSERT_EQ(tabs.selectedTab(), tab);
        ASSERT_TRUE(tabs.page(tab).isOpen());
        EXPECT_EQ(GetParent(tabs.page(tab).handle()), tabs.handle());
        for (int other = 0; other < morvaneTabCount; ++other)
            if (other != tab) {
                EXPECT_FALSE(tabs.page(other).isOpen()) << "page " << other;
            }
        ASSERT_FALSE(host_->menus.empty());
        // Morph installs the menu without Edit; every other tab installs the menu with Edit.
        EXPECT_EQ(host_->menus.back(), tab == tabMorph ? qanMsgMenuWithoutEdit : qanMsgMenuWithEdit);

        // The page fills the page rectangle; Tween and Likento keep a border of one unit.
        RECT wanted = tabs.pageRect(tabs.handle());
        // A negative inflation of 16 shrinks each side by 16 pixels. For example, left 0 and right
        // 500 become 16 and 484.
        if (tab == tabTween || tab == tabLikento)
            InflateRect(&wanted, -16, -16);
        const RECT placed = childRectInParent(tabs.page(tab).handle());
        EXPECT_TRUE(EqualRect(&placed, &wanted));
    }
    // Resizing the main window moves the page with the tab control.
    host_->selectTab(tabTween);
    // Resizes the tab control to 600 by 500 without moving it. The open page must be placed again
    // within the new page rectangle.
    SetWindowPos(tabs.handle(), nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    RECT wanted = tabs.pageRect(tabs.handle());
    InflateRect(&wanted, -16, -16);
    const RECT placed = childRectInParent(tabs.page(tabTween).handle());
    EXPECT_TRUE(EqualRect(&placed, &wanted));
    RECT client;
    GetClientRect(host_->handle(), &client);
    // Puts the tab control back to three fifths of the host's client width plus one, at the
    // client's full height.
    SetWindowPos(tabs.handle(), nullptr, 0, 0, client.right * 3 / 5 + 1, client.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

TEST_F(TabHostTest, PagesKeepTheirSettingsWhileTheirWindowsAreClosed)
{
    MorvaneTabMainWinC& tabs = host_->tabs;
    MorvaneTabGenerateC& generate = tabs.generatePage();
    clickTab(generate.tabWindow(), 2);
    // lockFlag is read through the class rather than a page object, so this lock outlives the
    // page's window.
    const bool randLockBefore = MorvaneTabGenerateC::lockFlag(1219);
    click(item(generate, 1219));
    EXPECT_EQ(MorvaneTabGenerateC::lockFlag(1219), !randLockBefore);

    host_->selectTab(tabShape);
    clickTab(tabs.shapePage().tabWindow(), 1);
    EXPECT_TRUE(IsWindowEnabled(item(tabs.shapePage(), MorvaneTabShapeTextC::mirrorId)));
    // Selecting Camera closes the Shape page's window, so its sub-tab state must outlive the
    // window.
    host_->selectTab(tabCamera);

    host_->selectTab(tabGenerate);
    EXPECT_EQ(SendMessageW(generate.tabWindow(), TCM_GETCURSEL, 0, 0), 2);
    const QanWinBasicC& page = generate;
    HWND title = GetWindow(page.handle(), GW_CHILD);
    bool found = false;
    // Looks through the page's children for the title of the group that sub-tab 2 shows.
    for (HWND child = title; child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        found = found || windowText(child) == "European Racial Origin Controls";
    EXPECT_TRUE(found);
    // The check box must show the flipped flag after the page's window is made again.
    EXPECT_EQ(SendMessageW(item(generate, 1219), BM_GETCHECK, 0, 0), randLockBefore ? BST_UNCHECKED : BST_CHECKED);
    // The lock flag is shared class state. It is flipped back, and the sub-tab reset, because
    // other tests, such as the single click on 1219 followed by a check that the lock is on, need
    // the starting state.
    click(item(generate, 1219));
    clickTab(generate.tabWindow(), 0);

    host_->selectTab(tabShape);
    EXPECT_EQ(tabs.shapePage().currentSubTab(), 1);
    EXPECT_EQ(SendMessageW(tabs.shapePage().tabWindow(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowEnabled(item(tabs.shapePage(), MorvaneTabShapeTextC::mirrorId)));
    clickTab(tabs.shapePage().tabWindow(), 0);
    EXPECT_FALSE(IsWindowEnabled(item(tabs.shapePage(), MorvaneTabShapeTextC::mirrorId)));
}

TEST_F(TabHostTest, EveryPageOpenedAgainDrawsItsControlsWithALiveFont)
{
    // A page object outlives its window: closing it releases its fonts, opening it again must make
    // new ones, never hand its controls a released handle.
    MorvaneTabMainWinC& tabs = host_->tabs;
    // Two rounds, so that in the second every page is opened again after its window was closed.
    for (int round = 0; round < 2; ++round)
        for (int step = 1; step <= morvaneTabCount; ++step) {
            const int tab = step % morvaneTabCount;
            SCOPED_TRACE(testing::Message() << "round " << round << " tab " << tab);
            host_->selectTab(tab);
            ASSERT_TRUE(tabs.page(tab).isOpen());
            struct Fonts {
                int live = 0;
                int released = 0;
            } fonts;
            // EnumChildWindows visits every descendant, and the lambda sorts each control's font
            // as live or released.
            EnumChildWindows(
                tabs.page(tab).handle(),
                [](HWND child, LPARAM found) -> BOOL {
                    auto* fonts = reinterpret_cast<Fonts*>(found);
                    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
                    LOGFONTW described{};
                    // GetObjectW fills a whole LOGFONTW only for a handle that still names a font;
                    // any other size counts as released. Controls without a font are not counted.
                    if (font != nullptr)
                        ++(GetObjectW(font, sizeof described, &described) == sizeof described ? fonts->live
                                                                                              : fonts->released);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&fonts));
            EXPECT_GT(fonts.live, 0);
            EXPECT_EQ(fonts.released, 0);
        }
}

TEST_F(TabHostTest, TheWheelReachesOnlyThePagesThatScroll)
{
    MorvaneTabMainWinC& tabs = host_->tabs;
    // The wheel delta sits in wParam's high word: -WHEEL_DELTA, -120, cast to WORD is 0xFF88, one
    // notch toward the user.
    const WPARAM towardsUser = static_cast<WPARAM>(static_cast<WORD>(-WHEEL_DELTA)) << 16;
    host_->selectTab(tabShape);
    HWND list = tabs.shapePage().shownList().handle();
    ASSERT_GT(face_->sliderCount(0, 0), 8) << "the list must be long enough to scroll";
    SendMessageW(tabs.handle(), WM_MOUSEWHEEL, towardsUser, 0);
    // The wheel is sent to the tab control, not the list, and must reach the shown list, which
    // scrolls by one row.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);

    // On the Generate page the wheel is swallowed: no trackbar moves, the face stays.
    host_->selectTab(tabGenerate);
    MorvaneTabGenerateC& generate = tabs.generatePage();
    // Focus sits on a trackbar so that a wheel passed on to the focused control would move it.
    SetFocus(item(generate, 1202));
    const QanCoeffSet before = face_->coeffs();
    const int position = trackbarPosition(item(generate, 1202));
    EXPECT_EQ(SendMessageW(tabs.handle(), WM_MOUSEWHEEL, towardsUser, 0), 0);
    pumpMessages();
    EXPECT_EQ(trackbarPosition(item(generate, 1202)), position);
    EXPECT_TRUE(face_->coeffs() == before);
    // Nothing was pushed, so the wheel made no undo step either.
    EXPECT_TRUE(host_->pushes.empty());
}

TEST_F(TabHostTest, AShapeSliderChangesTheFaceAsOneUndoStep)
{
    MorvaneTabMainWinC& tabs = host_->tabs;
    host_->selectTab(tabShape);
    MorvaneSlidersC& list = tabs.shapePage().shownList();
    const QimRgbaImage before = host_->viewer.frame();
    const QanCoeffSet start = face_->coeffs();

    // Trackbar 1450 drives slider 0 of list (0, 0), as the value checks below read.
    HWND trackbar = GetDlgItem(list.handle(), 1450);
    // End gives 10.0 at position 1000. One Left step gives position 990, which is 9.9, so there
    // are 100 positions per unit.
    pressKey(trackbar, VK_END);
    EXPECT_FLOAT_EQ(face_->sliderValue(0, 0, 0), 10.0f);
    pressKey(trackbar, VK_LEFT);
    EXPECT_NEAR(face_->sliderValue(0, 0, 0), 9.9f, 1e-4);
    EXPECT_EQ(trackbarPosition(trackbar), 990);
    const QimRgbaImage after = host_->viewer.frame();
    EXPECT_GT(differingPixels(before, after), 500);

    // Two moves of one row are one step; a move of another row is the next.
    ASSERT_FALSE(host_->pushes.empty());
    // A slider's push carries its trackbar ID as its tag.
    EXPECT_EQ(host_->pushes.front().tag, 1450);
    EXPECT_EQ(host_->steps.size(), 1u);
    // Row 1451 differs from row 1450, so its move starts a second step.
    pressKey(GetDlgItem(list.handle(), 1451), VK_HOME);
    EXPECT_EQ(host_->steps.size(), 2u);

    // Two undos take back both steps, and the picture must match the first frame pixel for pixel.
    ASSERT_TRUE(host_->undo());
    ASSERT_TRUE(host_->undo());
    EXPECT_TRUE(face_->coeffs() == start);
    EXPECT_EQ(differingPixels(before, host_->viewer.frame()), 0);
}

TEST_F(TabHostTest, AGenerateTrackbarMovesTheFaceAndItsSyncedChannel)
{
    MorvaneTabGenerateC& generate = host_->tabs.generatePage();
    // The sync lock is class state, and this test needs it on from the start.
    ASSERT_TRUE(MorvaneTabGenerateC::lockFlag(1214)) << "the gender sync lock starts on";
    const QanControlsC& controls = face_->controls();
    const float shapeBefore = controls.linearValue(0, QAN_GENDER, 0, face_->coeffs());
    const float colourBefore = controls.linearValue(0, QAN_GENDER, 1, face_->coeffs());
    const QimRgbaImage before = host_->viewer.frame();

    // Home puts the gender shape control at -4.0, position -40, and the locked colour channel
    // moves with it.
    pressKey(item(generate, 1202), VK_HOME);
    EXPECT_NEAR(controls.linearValue(0, QAN_GENDER, 0, face_->coeffs()), -4.0f, 0.05f);
    const float colourAfter = controls.linearValue(0, QAN_GENDER, 1, face_->coeffs());
    // The colour moves by the same amount as the shape and stops at -4. For example, shape 0.5 and
    // colour 1.0 move by -4.5, so colour becomes -3.5; colour -1.0 would become -5.5 and is held
    // at -4.
    const float expected = std::max(colourBefore + (-4.0f - shapeBefore), -4.0f);
    EXPECT_NEAR(colourAfter, expected, 0.05f);
    EXPECT_GE(colourAfter, -4.0f - 0.05f);
    EXPECT_EQ(trackbarPosition(item(generate, 1202)), -40);
    // Ten positions per unit, rounded half up: colour -3.46 gives floor(-34.1) = -35.
    EXPECT_EQ(trackbarPosition(item(generate, 1203)), std::lround(std::floor(colourAfter * 10 + 0.5)));
    EXPECT_GT(differingPixels(before, host_->viewer.frame()), 500);

    // A second move of the same trackbar joins the first step, so one undo restores the shape
    // value.
    pressKey(item(generate, 1202), VK_NEXT);
    EXPECT_EQ(host_->steps.size(), 1u);
    EXPECT_EQ(host_->pushes.front().tag, 1202);
    ASSERT_TRUE(host_->undo());
    EXPECT_NEAR(controls.linearValue(0, QAN_GENDER, 0, face_->coeffs()), shapeBefore, 1e-4);
    EXPECT_EQ(differingPixels(before, host_->viewer.frame()), 0);
}

TEST_F(TabHostTest, TypedSliderValuesAreHeldToTheRangeAndNonNumbersRefused)
{
    host_->selectTab(tabShape);
    MorvaneSlidersC& list = host_->tabs.shapePage().shownList();
    // The edit box is the window after trackbar 1452 and shares its ID 1452.
    HWND edit = GetWindow(GetDlgItem(list.handle(), 1452), GW_HWNDNEXT);
    ASSERT_EQ(GetDlgCtrlID(edit), 1452);
    struct Case {
        const char* text;
        float value;
        const char* shown;
    };
    // "15" and "1e38" are held to 10 and "-99" to -10. "abc", "nan" and "-inf" are refused, so the
    // box keeps -3.00 from the entry before.
    const Case cases[] = {
        {"2.5", 2.5f, "2.50"},   {"15", 10.0f, "10.00"},  {"1e38", 10.0f, "10.00"}, {"-3", -3.0f, "-3.00"},
        {"abc", -3.0f, "-3.00"}, {"nan", -3.0f, "-3.00"}, {"-inf", -3.0f, "-3.00"}, {"-99", -10.0f, "-10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        typeInto(edit, c.text);
        EXPECT_FLOAT_EQ(face_->sliderValue(0, 0, 2), c.value);
        EXPECT_EQ(windowText(edit), c.shown);
        EXPECT_TRUE(std::isfinite(face_->coeffs().block(0, 0)(0, 0)));
    }
    // -10 at 100 positions per unit gives position -1000.
    EXPECT_EQ(trackbarPosition(GetDlgItem(list.handle(), 1452)), -1000);

    // A value past the typing limit, as the Generate page's controls give one, stays as it is when
    // its box is confirmed with Enter or left without typing: no change, no undo step.
    face_->setSliderValue(0, 0, 2, 23.456f);
    list.refreshVisibleRows(list.handle());
    ASSERT_EQ(windowText(edit), "23.46");
    const QanCoeffSet before = face_->coeffs();
    const size_t pushes = host_->pushes.size();
    // Enter, then the focus moving to the trackbar, commits nothing: the face, the text and the
    // push count stay as they were.
    pressKey(edit, VK_RETURN);
    SetFocus(GetDlgItem(list.handle(), 1452));
    pumpMessages();
    EXPECT_TRUE(face_->coeffs() == before);
    EXPECT_EQ(windowText(edit), "23.46");
    EXPECT_EQ(host_->pushes.size(), pushes);
}

TEST_F(TabHostTest, ARaceTabShowsItsGroupAndGenerateKeepsWhatIsLocked)
{
    MorvaneTabGenerateC& generate = host_->tabs.generatePage();
    click(item(generate, MorvaneTabGenerateC::generateId));
    const QanCoeffSet randomFace = face_->coeffs();

    // European is group 4: the face stays, the texts and trackbars follow the group.
    clickTab(generate.tabWindow(), 2);
    // Changing the race sub-tab changes only what is shown, not the face.
    EXPECT_TRUE(face_->coeffs() == randomFace);
    std::vector<std::string> texts;
    for (HWND child = GetWindow(generate.handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        texts.push_back(windowText(child));
    const auto count = [&](const char* text) { return std::count(texts.begin(), texts.end(), text); };
    EXPECT_EQ(count("European Racial Origin Controls"), 1);
    EXPECT_EQ(count("European"), 4);
    for (const char* target : {"All Races", "African", "East Asian", "South Asian"})
        EXPECT_EQ(count(target), 1) << target;
    const QanControlsC& controls = face_->controls();
    const float gender = controls.linearValue(4, QAN_GENDER, 0, face_->coeffs());
    // The gender trackbar follows group 4: ten positions per unit, rounded half up, held to
    // -40..40.
    EXPECT_EQ(trackbarPosition(item(generate, 1202)),
              std::clamp(static_cast<int>(std::floor(gender * 10 + 0.5f)), -40, 40));

    // With the age rand lock on, a new random face keeps both ages.
    click(item(generate, 1219));
    // One click turning the lock on needs it to start off, which earlier tests keep by flipping it
    // back.
    ASSERT_TRUE(MorvaneTabGenerateC::lockFlag(1219));
    // Both age channels are read before the new random face is made.
    const float ages[2] = {controls.linearValue(4, QAN_AGE, 0, face_->coeffs()),
                           controls.linearValue(4, QAN_AGE, 1, face_->coeffs())};
    click(item(generate, MorvaneTabGenerateC::generateId));
    EXPECT_FALSE(face_->coeffs() == randomFace);
    // The model holds a kept age to its range of 15 to 65.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(controls.linearValue(4, QAN_AGE, channel, face_->coeffs()), std::clamp(ages[channel], 15.0f, 65.0f),
                    0.05f);
    // Flips the shared lock back and returns to the first sub-tab for other tests.
    click(item(generate, 1219));
    clickTab(generate.tabWindow(), 0);
}

TEST_F(TabHostTest, SetAverageKeepsAgeAndGender)
{
    MorvaneTabGenerateC& generate = host_->tabs.generatePage();
    click(item(generate, MorvaneTabGenerateC::generateId));
    const QanControlsC& controls = face_->controls();
    float kept[2][2];
    for (int channel = 0; channel < 2; ++channel) {
        kept[channel][0] = controls.linearValue(0, QAN_AGE, channel, face_->coeffs());
        kept[channel][1] = controls.linearValue(0, QAN_GENDER, channel, face_->coeffs());
    }
    const float caricature = controls.caricature(0, 0, QAN_CARICATURE, face_->coeffs());
    click(item(generate, MorvaneTabGenerateC::setAverageId));
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_NEAR(controls.linearValue(0, QAN_AGE, channel, face_->coeffs()), kept[channel][0], 0.05f);
        EXPECT_NEAR(controls.linearValue(0, QAN_GENDER, channel, face_->coeffs()), kept[channel][1], 0.05f);
    }
    EXPECT_LT(controls.caricature(0, 0, QAN_CARICATURE, face_->coeffs()), caricature);
    // Generate and Set Average are each one undo step.
    EXPECT_EQ(host_->steps.size(), 2u);
    // The caricature trackbar follows the new value at ten positions per unit, rounded half up.
    EXPECT_EQ(trackbarPosition(item(generate, 1206)),
              std::lround(std::floor(controls.caricature(0, 0, QAN_CARICATURE, face_->coeffs()) * 10 + 0.5)));
}

TEST_F(TabHostTest, MirrorAndSetAllToZeroAreUndoStepsOfTheirOwn)
{
    // The default model has asymmetric shape controls but no asymmetric colour controls.
    ASSERT_EQ(face_->sliderCount(1, 1), 0);
    host_->selectTab(tabColour);
    clickTab(host_->tabs.colourPage().tabWindow(), 1);
    EXPECT_EQ(host_->tabs.colourPage().shownList().createdRowCount(), 0);
    EXPECT_EQ(host_->tabs.colourPage().shownList().emptyListText(), L"There are no asymmetric colour controls.");
    clickTab(host_->tabs.colourPage().tabWindow(), 0);

    MorvaneTabShapeTextC& shape = host_->tabs.shapePage();
    host_->selectTab(tabShape);
    clickTab(shape.tabWindow(), 1);
    ASSERT_GT(face_->sliderCount(0, 1), 0);
    pressKey(GetDlgItem(shape.shownList().handle(), 1450), VK_END);
    HWND trackbar = GetDlgItem(shape.shownList().handle(), 1451);
    pressKey(trackbar, VK_END);
    const QanCoeffSet moved = face_->coeffs();
    // Rows 1450 and 1451 were each moved once, which makes two steps.
    ASSERT_EQ(host_->steps.size(), 2u);

    // Each button sends the face from before it, as a step of its own.
    click(item(shape, MorvaneTabShapeTextC::mirrorId));
    // Mirror turns row 1451's value from 10 to -10.
    EXPECT_FLOAT_EQ(face_->sliderValue(0, 1, 1), -10.0f);
    const QanCoeffSet mirrored = face_->coeffs();
    click(item(shape, MorvaneTabShapeTextC::mirrorId));
    EXPECT_TRUE(face_->coeffs() == moved);
    click(item(shape, MorvaneTabShapeTextC::setAllToZeroId));
    EXPECT_FLOAT_EQ(face_->sliderValue(0, 1, 1), 0.0f);
    // Each step holds the face from before its button: moved before the first Mirror, mirrored
    // before the second Mirror, and moved again before Set All To Zero.
    ASSERT_EQ(host_->steps.size(), 5u);
    EXPECT_TRUE(host_->steps[2] == moved);
    EXPECT_TRUE(host_->steps[3] == mirrored);
    EXPECT_TRUE(host_->steps[4] == moved);
    // Button steps carry tag -1 in place of a trackbar ID.
    EXPECT_EQ(host_->pushes.back().tag, -1);

    // The same row moved again is a new step.
    pressKey(trackbar, VK_END);
    // After the buttons, row 1451 moved again is a new step, not a join with its earlier move.
    EXPECT_EQ(host_->steps.size(), 6u);
    clickTab(shape.tabWindow(), 0);
}

TEST_F(TabHostTest, CameraPageFollowsTheViewAndResetShowsTheDefaults)
{
    host_->selectTab(tabCamera);
    MorvaneTabCameraC& camera = host_->tabs.cameraPage();
    struct Case {
        int edit;
        const char* text;
        const char* shown;
    };
    // From "-45" on, each typed value is held to the value already in use ("99999" first puts the
    // scale at its end): the box shows that value, not the text.
    const Case cases[] = {
        {1370, "75", "75.0"},        {1370, "100", "90.0"},   {1370, "0", "0.1"},    {1370, "1e38", "0.1"},
        {1375, "far", "3.00"},       {1375, "0.5", "1.00"},   {1383, "50", "50.00"}, {1391, "nan", "20.05"},
        {1397, "-200", "-90.00"},    {1370, "-45", "0.1"},    {1375, "-3", "1.00"},  {1383, "99999", "10000.00"},
        {1383, "50000", "10000.00"}, {1397, "-95", "-90.00"},
    };
    // Field of view is held to 0.1..90; "1e38", "far" and "nan" are refused and keep the shown
    // value; 1375 has a minimum of 1 and 1397 a minimum of -90.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        typeInto(item(camera, c.edit), c.text);
        EXPECT_EQ(windowText(item(camera, c.edit)), c.shown);
    }
    EXPECT_FLOAT_EQ(host_->viewer.fieldOfView(), 0.1f);
    // A field of view of 0.1 gives position 1, which is ten positions per degree.
    EXPECT_EQ(trackbarPosition(item(camera, 1366)), 1);
    // Tab leads from a box along the page's own chain: to the next row, or to Reset Camera.
    pressKey(item(camera, 1370), VK_TAB);
    EXPECT_EQ(GetFocus(), item(camera, 1372));
    pressKey(item(camera, 1397), VK_TAB);
    EXPECT_EQ(GetFocus(), item(camera, MorvaneTabCameraC::resetId));
    // Nor does the trackbar's left end reach a field of view of 0.
    pressKey(item(camera, 1366), VK_END);
    EXPECT_EQ(windowText(item(camera, 1370)), "60.0");
    // Home stops at 0.1, the smallest field of view, not at 0.
    pressKey(item(camera, 1366), VK_HOME);
    EXPECT_EQ(windowText(item(camera, 1370)), "0.1");
    EXPECT_GT(host_->viewer.fieldOfView(), 0.0f);

    // Projection: orthographic greys the perspective controls.
    EXPECT_TRUE(IsWindowEnabled(item(camera, 1366)));
    // In perspective, trackbar 1366 is enabled and 1378 greyed; orthographic swaps this.
    EXPECT_FALSE(IsWindowEnabled(item(camera, 1378)));
    click(item(camera, MorvaneTabCameraC::orthographicId));
    EXPECT_FALSE(host_->viewer.isPerspective());
    EXPECT_FALSE(IsWindowEnabled(item(camera, 1366)));
    EXPECT_TRUE(IsWindowEnabled(item(camera, 1383)));
    pressKey(item(camera, 1378), VK_HOME);
    // Home on 1378 gives the orthographic scale box 1383 its smallest value, 0.10.
    EXPECT_EQ(windowText(item(camera, 1383)), "0.10");

    pressKey(item(camera, 1387), VK_END);
    EXPECT_EQ(windowText(item(camera, 1391)), "180.00");
    click(item(camera, MorvaneTabCameraC::resetId));
    const int edits[] = {1370, 1375, 1383, 1391, 1397};
    const char* defaults[] = {"17.0", "3.00", "1.00", "20.05", "0.00"};
    // Reset Camera restores every box, including those changed by typing and by the trackbars
    // above.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(windowText(item(camera, edits[i])), defaults[i]) << edits[i];
    click(item(camera, MorvaneTabCameraC::perspectiveId));
    EXPECT_TRUE(host_->viewer.isPerspective());
}

TEST_F(TabHostTest, APageThatCannotBeMadeSaysSo)
{
    // A class of the Camera page's name that refuses every window makes its creation fail.
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Removes the registered Camera class, so that a class of the same name that refuses windows
    // can be registered.
    UnregisterClassA("MorvaneTabCamera", instance);
    WNDCLASSA refusing{};
    refusing.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Returning FALSE from WM_NCCREATE makes CreateWindow fail, so the page cannot be opened.
        return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
    };
    refusing.hInstance = instance;
    refusing.lpszClassName = "MorvaneTabCamera";
    ASSERT_NE(RegisterClassA(&refusing), 0);

    host_->selectTab(tabCamera);
    EXPECT_FALSE(host_->tabs.cameraPage().isOpen());
    ASSERT_NE(host_->tabs.failureNote(), nullptr);
    EXPECT_TRUE(IsWindowVisible(host_->tabs.failureNote()));
    EXPECT_EQ(windowText(host_->tabs.failureNote()), "This page could not be opened.");

    // Removes the refusing class; after this the Camera page must open again, as the last check
    // requires.
    UnregisterClassA("MorvaneTabCamera", instance);
    host_->selectTab(tabGenerate);
    // Leaving the failed tab removes the note.
    EXPECT_EQ(host_->tabs.failureNote(), nullptr);
    host_->selectTab(tabCamera);
    EXPECT_TRUE(host_->tabs.cameraPage().isOpen());
}

TEST(TabHostWithoutAsymmetryTest, AModelWithoutAsymmetricControlsShowsNoAsymmetricColumn)
{
    QanViewGraphicsC graphics;
    QanCompSamC face;
    face.setGraphics(&graphics);
    PageHost host;
    // A host built on a default face at a unit of 12, with no model info passed.
    ASSERT_TRUE(host.open(face, 12, 900, 640));
    MorvaneTabGenerateC& generate = host.tabs.generatePage();
    // These Generate controls must be missing and the others present.
    for (int id : {1208, 1209, 1217, 1221})
        EXPECT_EQ(GetDlgItem(generate.handle(), id), nullptr) << id;
    for (int id : {1202, 1207, 1213, 1216, 1220})
        EXPECT_NE(GetDlgItem(generate.handle(), id), nullptr) << id;
    bool asymmetryText = false;
    for (HWND child = GetWindow(generate.handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        asymmetryText = asymmetryText || windowText(child).rfind("Asymmetry", 0) == 0 || windowText(child) == "Warped";
    EXPECT_FALSE(asymmetryText);

    host.selectTab(tabShape);
    clickTab(host.tabs.shapePage().tabWindow(), 1);
    EXPECT_EQ(host.tabs.shapePage().shownList().createdRowCount(), 0);
    EXPECT_EQ(host.tabs.shapePage().shownList().emptyListText(), L"There are no asymmetric shape controls.");
    host.selectTab(tabMorph);
    EXPECT_EQ(host.tabs.morphPage().list().emptyListText(),
              L"There are no animation morphs for the currently loaded models.");
    EXPECT_TRUE(saveWindowPicture(host.handle(), "no-asymmetry-morph.bmp"));
    host.selectTab(tabTween);
    HWND tween = host.tabs.tweenPage().handle();
    // These Tween controls must be missing and the others present.
    for (int id : {1403, 1404, 1406})
        EXPECT_EQ(GetDlgItem(tween, id), nullptr) << id;
    for (int id : {1401, 1402, 1405})
        EXPECT_NE(GetDlgItem(tween, id), nullptr) << id;
}

TEST_F(TabHostTest, ScreenshotsOfEveryPageAtBothLayoutUnits)
{
    // Each unit gets its own host: 1100 by 760 at unit 16 and 800 by 580 at unit 12.
    for (int unit : {16, 12}) {
        PageHost shots;
        ASSERT_TRUE(shots.open(*face_, unit, unit == 16 ? 1100 : 800, unit == 16 ? 760 : 580, defaultModelInfo()));
        for (int tab = 0; tab < morvaneTabCount; ++tab) {
            shots.selectTab(tab);
            // Names such as "page3-unit12.bmp" keep the pictures of different tabs and units
            // apart.
            const std::string name = "page" + std::to_string(tab) + "-unit" + std::to_string(unit) + ".bmp";
            EXPECT_TRUE(saveWindowPicture(shots.handle(), name)) << name;
        }
    }
}
