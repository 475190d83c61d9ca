// The editing pages of the real program, used with the mouse and the keyboard as a person does:
// what Undo and Redo give back around the Shape and Colour pages' Set All To Zero and Mirror, the
// Camera page following a turn of the face dragged in the 3D view, and the View page's background
// photograph at both ends of its Transparency. Values are read from the pages' boxes and
// trackbars, the photograph from the view on the screen.

#include "PlastiqWindowTest.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"
#include "ShownFace.h"

#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimImgOps.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int tabGenerate = 0, tabView = 1, tabCamera = 2, tabShape = 3, tabColour = 4;
constexpr int symmetricTab = 0, asymmetricTab = 1;
constexpr int generateId = 1200;
constexpr int setAllToZeroId = 1400, mirrorId = 1401;
constexpr int yawBoxId = 1391, yawTrackbarId = 1387;
constexpr int pitchBoxId = 1397, pitchTrackbarId = 1393;
constexpr int overlayId = 1315, underlayId = 1316, photoButtonId = 1318, transparencyId = 1320;
constexpr DWORD changeMs = 5000;

// A bright background photograph, far from skin and from the black background.
constexpr QimRgba8 photoColour{200, 235, 255, 255};

// The photograph's colour all over a picture of this size.
QimRgbaImage photoOnly(int width, int height)
{
    QimRgbaImage picture(width, height);
    qimFill(static_cast<uint32_t>(photoColour.r) | static_cast<uint32_t>(photoColour.g) << 8 |
                static_cast<uint32_t>(photoColour.b) << 16 | static_cast<uint32_t>(photoColour.a) << 24,
            picture);
    return picture;
}

// A photograph of one colour, as large as the view, so that it covers the view whole.
std::string writePhoto(HWND display)
{
    RECT view;
    GetClientRect(display, &view);
    const std::string path = workPath("bright-photo.bmp");
    EXPECT_TRUE(qimSaveBmp(path, photoOnly(view.right, view.bottom)));
    return path;
}

// The picture of a view with the photograph behind the face: the face as `withoutPhoto` shows
// it, the photograph in place of the background (the colour of its corner).
QimRgbaImage photoBehind(const QimRgbaImage& withoutPhoto)
{
    QimRgbaImage picture = withoutPhoto;
    const QimRgba8 background = withoutPhoto.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == background)
                picture.setPixel(x, y, photoColour);
    return picture;
}

// The photograph's filtering may round a colour by this much.
constexpr int photoRounding = 2;

// What one row of the Camera page shows: the text of its box and the place of its trackbar.
struct CameraRowShown {
    std::wstring text;
    LRESULT position = 0;
};

class PlastiqPagesTest : public PlastiqWindowTest {
protected:
    // The value boxes of the shown list that lie whole in its view, top row first.
    std::vector<HWND> boxesInView() const
    {
        std::vector<HWND> boxes;
        if (HWND list = shownSliderList(tabHost_))
            for (const auto& [row, controls] : rowsInView(list))
                boxes.push_back(controls.edit);
        return boxes;
    }

    // What the boxes in view show.
    std::vector<std::wstring> shownValues() const
    {
        std::vector<std::wstring> values;
        for (HWND box : boxesInView())
            values.push_back(textOf(box));
        return values;
    }

    // The value box of the row whose label reads `name`; null when no row in view has it.
    HWND boxOfRow(const std::wstring& name) const
    {
        if (HWND list = shownSliderList(tabHost_))
            for (const auto& [row, controls] : rowsInView(list))
                if (textOf(controls.label) == name)
                    return controls.edit;
        return nullptr;
    }

    // Types a value over the box's text and commits it with Enter, as a person does.
    void typeValue(HWND box, const std::string& text, const std::wstring& shownAfter)
    {
        ASSERT_NE(box, nullptr);
        typeIntoBox(box, text);
        waitUntil([&] { return textOf(box) == shownAfter; }, changeMs);
        EXPECT_EQ(textOf(box), shownAfter);
    }

    // Waits until the boxes in view show `values`; then checks them, so a failure names both.
    void expectShownValues(const std::vector<std::wstring>& values)
    {
        waitUntil([&] { return shownValues() == values; }, changeMs);
        EXPECT_EQ(shownValues(), values);
    }

    CameraRowShown cameraRow(int boxId, int trackbarId) const
    {
        return {textOf(findControl(page(), boxId)), SendMessageW(findControl(page(), trackbarId), TBM_GETPOS, 0, 0)};
    }
};

} // namespace

TEST_F(PlastiqPagesTest, UndoAndRedoStepOverSetAllToZeroAndMirrorWithoutLosingTheEditBefore)
{
    struct Case {
        const char* edit;
        int tab;
        int subTab;
        // The edit made before the button, from the page shown; it may show another page meanwhile.
        std::function<void()> before;
        int button;
    };
    const auto typeInto = [this](const wchar_t* row, const char* text, const wchar_t* shown) {
        return [this, row, text, shown] {
            HWND box = row != nullptr ? boxOfRow(row) : boxesInView().front();
            ASSERT_NO_FATAL_FAILURE(typeValue(box, text, shown));
        };
    };
    const auto generate = [this] {
        ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabGenerate));
        HWND button = findControl(page(), generateId);
        ASSERT_NE(button, nullptr);
        clickControl(button);
    };
    const std::vector<Case> cases = {
        {"Face length typed as 8", tabShape, symmetricTab, typeInto(L"Face length", "8", L"8.00"), setAllToZeroId},
        {"Generate", tabShape, symmetricTab, generate, setAllToZeroId},
        {"a typed value", tabShape, asymmetricTab, typeInto(nullptr, "3", L"3.00"), mirrorId},
        {"a typed value", tabColour, symmetricTab, typeInto(nullptr, "2", L"2.00"), setAllToZeroId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + ", then " + (c.button == mirrorId ? "Mirror" : "Set All To Zero") +
                     " on the " + (c.tab == tabShape ? "Shape" : "Colour") + " page, sub-tab " +
                     std::to_string(c.subTab));
        ASSERT_NO_FATAL_FAILURE(selectPage(c.tab, c.subTab));
        ASSERT_NO_FATAL_FAILURE(c.before());
        ASSERT_NO_FATAL_FAILURE(selectPage(c.tab, c.subTab));
        const std::vector<std::wstring> edited = shownValues();
        ASSERT_GE(edited.size(), 3u);

        clickControl(findControl(page(), c.button));
        ASSERT_TRUE(waitUntil([&] { return shownValues() != edited; }, changeMs)) << "the button changed nothing";
        const std::vector<std::wstring> pressed = shownValues();

        // Undo gives back the face just before the button; Redo the button's result.
        pressKeys({VK_CONTROL, 'Z'});
        expectShownValues(edited);
        pressKeys({VK_CONTROL, 'Y'});
        expectShownValues(pressed);
    }
}

TEST_F(PlastiqPagesTest, TheCameraPageFollowsATurnDraggedWithTheLeftButton)
{
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabCamera));
    const CameraRowShown yawAtStart = cameraRow(yawBoxId, yawTrackbarId);
    EXPECT_EQ(yawAtStart.text, L"20.05");
    EXPECT_EQ(cameraRow(pitchBoxId, pitchTrackbarId).text, L"0.00");

    // Across to the right and down: the yaw grows and the pitch goes below 0.
    HWND display = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
    ASSERT_NE(display, nullptr);
    RECT view;
    GetWindowRect(display, &view);
    const POINT middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
    dragWithMouse(middle, {middle.x + 60, middle.y + 30});
    waitUntil([&] { return cameraRow(yawBoxId, yawTrackbarId).text != yawAtStart.text; }, changeMs);
    RECT whole;
    GetWindowRect(window_, &whole);
    qimSaveBmp("camera-after-drag.bmp", screenPictureOf(whole));
    const CameraRowShown yaw = cameraRow(yawBoxId, yawTrackbarId);
    const CameraRowShown pitch = cameraRow(pitchBoxId, pitchTrackbarId);

    // The page shown afresh reads the view's camera: it must show the same.
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabShape));
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabCamera));
    const CameraRowShown freshYaw = cameraRow(yawBoxId, yawTrackbarId);
    const CameraRowShown freshPitch = cameraRow(pitchBoxId, pitchTrackbarId);
    EXPECT_GT(std::wcstod(freshYaw.text.c_str(), nullptr), 30.0) << "the drag turned the face";
    EXPECT_LT(std::wcstod(freshPitch.text.c_str(), nullptr), -3.0) << "the drag tilted the face";
    EXPECT_EQ(yaw.text, freshYaw.text);
    EXPECT_EQ(pitch.text, freshPitch.text);
    // The knobs stand at the whole degrees of the values shown.
    EXPECT_EQ(yaw.position, LRESULT(std::trunc(std::wcstod(freshYaw.text.c_str(), nullptr))));
    EXPECT_EQ(pitch.position, LRESULT(std::trunc(std::wcstod(freshPitch.text.c_str(), nullptr))));
}

TEST_F(PlastiqPagesTest, TheBackgroundPhotoShowsFullyAtTransparencyZeroAndNotAtAllAtOne)
{
    HWND display = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
    ASSERT_NE(display, nullptr);
    const std::string photo = writePhoto(display);
    const QimRgbaImage withoutPhoto = waitForFace(display);
    ASSERT_TRUE(showsFace(withoutPhoto));

    // Load Photo on the View page; the thumb stands at the photograph's transparency, 0.6.
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabView));
    HWND load = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (load = findControl(page(), photoButtonId)) != nullptr; }));
    clickControl(load);
    const auto dialog = plastiq_->waitForMessageBox();
    ASSERT_TRUE(dialog.has_value());
    answerFileDialog(dialog->window, photo);
    HWND transparency = findControl(page(), transparencyId);
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(transparency) != FALSE; }, changeMs));
    EXPECT_EQ(SendMessageW(transparency, TBM_GETPOS, 0, 0), 60);

    struct Case {
        int mode;
        const char* picture;
        WORD key;
        QimRgbaImage expected;
    };
    const Case cases[] = {
        {overlayId, "photo-overlay-transparency-1.bmp", VK_END, withoutPhoto},
        {overlayId, "photo-overlay-transparency-0.bmp", VK_HOME,
         photoOnly(withoutPhoto.width(), withoutPhoto.height())},
        {underlayId, "photo-underlay-transparency-1.bmp", VK_END, photoBehind(withoutPhoto)},
        {underlayId, "photo-underlay-transparency-0.bmp", VK_HOME,
         photoOnly(withoutPhoto.width(), withoutPhoto.height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The mode with a click; the trackbar's end with a click on it, which gives it the keys, and Home or End.
        clickControl(findControl(page(), c.mode));
        ASSERT_TRUE(waitUntil(
            [&] { return SendMessageW(findControl(page(), c.mode), BM_GETCHECK, 0, 0) == BST_CHECKED; }, changeMs));
        clickControl(transparency);
        pressKeys({c.key});
        const LRESULT end = c.key == VK_HOME ? 0 : 100;
        waitUntil([&] { return SendMessageW(transparency, TBM_GETPOS, 0, 0) == end; }, changeMs);
        EXPECT_EQ(SendMessageW(transparency, TBM_GETPOS, 0, 0), end);
        const QimRgbaImage shown = viewOnceItShows(
            display, [&](const QimRgbaImage& view) { return pixelsApart(view, c.expected, photoRounding) == 0; });
        EXPECT_TRUE(qimSaveBmp(c.picture, shown));
        // A picture of another size fails too.
        EXPECT_EQ(pixelsApart(shown, c.expected, photoRounding).value_or(-1), 0)
            << "of " << shown.width() * shown.height();
    }
}
