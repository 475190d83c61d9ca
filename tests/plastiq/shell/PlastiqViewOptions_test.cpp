// The view-options panel of the real program: its controls, the stored texture gamma, its dialogs,
// the panel laid out at both layout units, and the gamma thumb against the face the screen shows.
// (What the other controls do to the view's pixels is checked in the main window's own tests.)

#include "PlastiqProcess.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"
#include "ShownFace.h"

#include "plastiq/image/QimBmpFile.h"
#include "plastiq/shell/MorvaneDialogIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int helpId = 1100;
constexpr int detailComboId = 1102;
constexpr int modulationId = 1104;
constexpr int modulationHighId = 1106;
constexpr int overlayId = 1107;
constexpr int gammaId = 1109;
constexpr int polysId = 1113;
constexpr UINT repaintViewOptions = WM_USER + 7;
constexpr int changePartsCommand = 40015;
constexpr DWORD changeMs = 5000;

std::optional<double> storedGamma()
{
    const std::optional<std::string> text = readSettingText(plastiqSettingsKey, "TextureGamma");
    if (!text)
        return std::nullopt;
    return std::atof(text->c_str());
}

class PlastiqViewOptionsTest : public testing::Test {
protected:
    void SetUp() override { PlastiqProcess::forgetEverything(); }

    bool start()
    {
        plastiq_ = std::make_unique<PlastiqProcess>("");
        window_ = plastiq_->waitForMainWindow();
        if (window_ == nullptr)
            return false;
        display_ = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
        HWND help = findControl(window_, helpId);
        panel_ = help != nullptr ? GetParent(help) : nullptr;
        return display_ != nullptr && panel_ != nullptr;
    }

    HWND control(int id) const { return GetDlgItem(panel_, id); }
    int position(int id) const { return static_cast<int>(SendMessageA(control(id), TBM_GETPOS, 0, 0)); }

    // A trackbar scroll as the trackbar reports it to the panel.
    void scroll(int id, int code, int carried = 0)
    {
        if (code == TB_THUMBTRACK)
            SendMessageA(control(id), TBM_SETPOS, TRUE, carried);
        SendMessageA(panel_, WM_HSCROLL, MAKEWPARAM(code, carried), reinterpret_cast<LPARAM>(control(id)));
    }

    void chooseDetail(int index)
    {
        SendMessageA(control(detailComboId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(panel_, WM_COMMAND, MAKEWPARAM(detailComboId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(control(detailComboId)));
    }

    // Presses a button of the panel and closes the dialog it opens; returns the dialog's caption.
    std::wstring dialogOf(int id)
    {
        PostMessageA(control(id), BM_CLICK, 0, 0);
        const auto dialog = plastiq_->waitForMessageBox();
        if (!dialog)
            return L"";
        // Cancel where the dialog has it; the rich-text box has only its close button.
        PlastiqProcess::press(*dialog, GetDlgItem(dialog->window, IDCANCEL) != nullptr ? IDCANCEL : IDOK);
        waitUntilGone(dialog->window);
        return dialog->caption;
    }

    // Waits until the gamma thumb stands at `wanted`; then checks it, so a failure names both.
    void expectGammaThumbAt(int wanted)
    {
        waitUntil([&] { return position(gammaId) == wanted; }, changeMs);
        EXPECT_EQ(position(gammaId), wanted);
    }

    // A click on the gamma trackbar right of its thumb (one page up) and ten presses of Left take
    // the thumb there and back. The face is then as before exactly when the thumb stood at the
    // gamma the face was drawn with.
    void expectThumbAtTheFacesGamma(int wanted)
    {
        EXPECT_EQ(position(gammaId), wanted);
        const QimRgbaImage before = waitForFace(display_);
        HWND gamma = control(gammaId);
        const RECT thumb = rectFromProgram(gamma, TBM_GETTHUMBRECT).value_or(RECT{});
        const RECT channel = rectFromProgram(gamma, TBM_GETCHANNELRECT).value_or(RECT{});
        clickIn(gamma, {(thumb.right + channel.right) / 2, (thumb.top + thumb.bottom) / 2});
        expectGammaThumbAt(wanted + 10);
        viewOnceItShows(display_,
                        [&](const QimRgbaImage& shown) { return meanDifference(shown, before).value_or(0.0) > 0.1; });
        for (int press = 0; press < 10; ++press)
            pressKeys({VK_LEFT});
        expectGammaThumbAt(wanted);
        const QimRgbaImage after =
            viewOnceItShows(display_, [&](const QimRgbaImage& shown) { return meanDifference(shown, before) == 0.0; });
        EXPECT_EQ(meanDifference(after, before), 0.0) << "thumb at " << wanted;
    }

    // The first shown model part hidden with Change Model Parts, then every part shown again.
    void hideAndShowAPart()
    {
        ASSERT_TRUE(plastiq_->commandWithDialog(window_, changePartsCommand, [](HWND dialog) {
            SendMessageA(GetDlgItem(dialog, MORVANE_PARTS_SHOWN), LB_SETSEL, TRUE, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(MORVANE_PARTS_HIDE, BN_CLICKED), 0);
        }));
        ASSERT_TRUE(plastiq_->commandWithDialog(window_, changePartsCommand, [](HWND dialog) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(MORVANE_PARTS_SHOW_ALL, BN_CLICKED), 0);
        }));
    }

    // Change Model Set makes the display window anew.
    void changeModelSet()
    {
        const HWND before = display_;
        ASSERT_TRUE(plastiq_->changeToOtherModelSet(window_));
        ASSERT_TRUE(waitUntil([&] {
            display_ = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
            return display_ != nullptr && display_ != before;
        }));
    }

    void close()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(plastiq_->waitForExit(), 0);
    }

    std::unique_ptr<PlastiqProcess> plastiq_;
    HWND window_ = nullptr;
    HWND display_ = nullptr;
    HWND panel_ = nullptr;
};

} // namespace

TEST_F(PlastiqViewOptionsTest, TheControlsFitThePanelStoreTheGammaAndOpenTheirDialogs)
{
    ASSERT_TRUE(start());
    // Every control lies inside the panel. (The smaller layout unit is pictured in the main
    // window's own tests: a virtual desktop of 800 pixels would stay with the Wine session.)
    RECT client;
    GetClientRect(panel_, &client);
    for (int id = helpId; id <= polysId; ++id) {
        RECT box;
        GetWindowRect(control(id), &box);
        MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&box), 2);
        if (id == detailComboId)
            box.bottom = box.top + 10; // the closed combo box; its list drops below
        EXPECT_GE(box.left, 0) << id;
        EXPECT_GE(box.top, 0) << id;
        EXPECT_LE(box.right, client.right) << id;
        EXPECT_LE(box.bottom, client.bottom) << id;
    }
    // The picture shows the face in the middle of the view, as the screen shows it to a user, once
    // the view has drawn it: the first start in a Wine session paints late.
    waitForFace(display_);
    const QimRgbaImage picture = screenPicture(window_);
    EXPECT_TRUE(qimSaveBmp("main-window-unit16.bmp", picture));
    RECT view;
    GetClientRect(display_, &view);
    const int reach = view.right / 10;
    POINT middle{view.right / 2, view.bottom / 2};
    MapWindowPoints(display_, window_, &middle, 1);
    EXPECT_GT(skinShare(picture, {middle.x - reach, middle.y - reach, middle.x + reach, middle.y + reach}), 0.9);

    // Nothing stored: the thumb at the model's own gamma 2.2; the detail texture "Smooth" at full
    // modulation.
    EXPECT_EQ(position(gammaId), 220);
    EXPECT_EQ(position(modulationId), 100);
    const int details = static_cast<int>(SendMessageA(control(detailComboId), CB_GETCOUNT, 0, 0));
    ASSERT_GE(details, 2);
    wchar_t name[64] = {};
    const int selected = static_cast<int>(SendMessageW(control(detailComboId), CB_GETCURSEL, 0, 0));
    SendMessageW(control(detailComboId), CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, L"Smooth");
    EXPECT_TRUE(IsWindowEnabled(control(modulationId)));

    // Home and End put the thumb at the ends and store the gamma there.
    scroll(gammaId, TB_TOP);
    EXPECT_EQ(position(gammaId), 150);
    EXPECT_EQ(storedGamma(), 1.5);
    scroll(gammaId, TB_BOTTOM);
    EXPECT_EQ(position(gammaId), 250);
    EXPECT_EQ(storedGamma(), 2.5);
    scroll(gammaId, TB_THUMBTRACK, 180);
    EXPECT_EQ(storedGamma(), 1.8);
    scroll(gammaId, TB_ENDTRACK);
    EXPECT_EQ(storedGamma(), 1.8);

    // No detail: the modulation group is off; another detail texture turns it on again.
    chooseDetail(0);
    EXPECT_FALSE(IsWindowEnabled(control(modulationId)));
    EXPECT_FALSE(IsWindowEnabled(control(modulationHighId)));
    chooseDetail(selected);
    EXPECT_TRUE(IsWindowEnabled(control(modulationId)));
    scroll(modulationId, TB_TOP);
    EXPECT_EQ(position(modulationId), 0);

    // Textures off (the view's T key) and the panel told: only the two outer buttons stay usable.
    SendMessageA(display_, WM_CHAR, 't', 0);
    SendMessageA(window_, repaintViewOptions, 0, 0);
    for (int id = 1101; id <= 1112; ++id)
        EXPECT_FALSE(IsWindowEnabled(control(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(control(helpId)));
    EXPECT_TRUE(IsWindowEnabled(control(polysId)));
    SendMessageA(display_, WM_CHAR, 't', 0);
    SendMessageA(window_, repaintViewOptions, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(control(gammaId)));

    // The buttons open their dialogs.
    EXPECT_EQ(dialogOf(helpId), L"Viewport Commands");
    EXPECT_FALSE(dialogOf(overlayId).empty());
    EXPECT_FALSE(dialogOf(polysId).empty());
    close();

    // The next start shows the stored gamma.
    ASSERT_TRUE(start());
    EXPECT_EQ(position(gammaId), 180);
    close();
}

TEST_F(PlastiqViewOptionsTest, TheGammaThumbStandsAtTheGammaTheFaceIsDrawnWith)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(PlastiqProcess::addSecondModelSet());
    // A first start, nothing stored: the model's own gamma, 2.2. Parts shown again and another
    // model set keep it, and the thumb stays with it.
    expectThumbAtTheFacesGamma(220);
    ASSERT_NO_FATAL_FAILURE(hideAndShowAPart());
    expectThumbAtTheFacesGamma(220);
    ASSERT_NO_FATAL_FAILURE(changeModelSet());
    expectThumbAtTheFacesGamma(220);

    // Home on the trackbar, which a click gives the keys, stores gamma 1.5; parts shown again and
    // another model set are given the stored gamma, which the thumb shows.
    const QimRgbaImage at220 = waitForFace(display_);
    clickControl(control(gammaId));
    pressKeys({VK_HOME});
    expectGammaThumbAt(150);
    EXPECT_EQ(storedGamma(), 1.5);
    waitForFace(display_, &at220);
    ASSERT_NO_FATAL_FAILURE(hideAndShowAPart());
    expectThumbAtTheFacesGamma(150);
    ASSERT_NO_FATAL_FAILURE(changeModelSet());
    expectThumbAtTheFacesGamma(150);
    close();
}
