// The value boxes of the real program's pages (the right-aligned edit boxes for typed numbers).
// They show the widest text they can hold whole: a person types a number far beyond each end of a
// box's range, the program holds it to that end, and the box must show the end's text from its first
// character to its last inside the box's formatting rectangle, measured where the box itself puts
// its characters. And they show the value in use after every Enter and when left, also when a typed
// number is held to the value already in use, and a box left without typing keeps its text.

#include "PlastiqWindowTest.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"

#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int tabView = 1, tabCamera = 2;
constexpr int noSubTab = -1;
constexpr int orthographicId = 1363;
constexpr int presetThreeId = 1332;
constexpr int azimuthBoxId = 1343, elevationBoxId = 1345;
constexpr int distanceBoxId = 1375;
constexpr DWORD changeMs = 5000;
// Typed numbers far beyond both ends of every box's range.
constexpr const char* farBelow = "-99999";
constexpr const char* farAbove = "99999";

struct Visit {
    const char* page;
    int tab;
    int subTab;
    // A control clicked once the page shows, to enable the boxes it governs; 0: none.
    int click;
    // The fewest boxes the visit finds: the fixed pages' own, or one row of a list in view.
    size_t fewestBoxes;
};
// Every page, with both projections of the Camera page.
const Visit visits[] = {
    {"Generate", 0, noSubTab, 0, 0},
    // Ambient brightness, and the light panel's azimuth, elevation and brightness.
    {"View", tabView, noSubTab, 0, 4},
    // Field of view, distance, yaw and pitch; the relative scale only in orthographic projection.
    {"Camera", tabCamera, noSubTab, 0, 4},
    {"Camera, orthographic", tabCamera, noSubTab, orthographicId, 3},
    {"Shape, symmetric", 3, 0, 0, 1},
    {"Shape, asymmetric", 3, 1, 0, 1},
    {"Colour, symmetric", 4, 0, 0, 1},
    {"Colour, asymmetric", 4, 1, 0, 0},
    {"Genetic", 5, noSubTab, 0, 1},
    {"Tween", 6, noSubTab, 0, 0},
    {"Morph", 7, noSubTab, 0, 0},
    {"Likento", 8, noSubTab, 0, 0},
};

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A box's text as a person would type the same number: "-10.00" as "-10", "0.50" as "0.5".
std::string typedShort(const std::wstring& shown)
{
    std::string text = narrow(shown);
    if (text.find('.') == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

bool isValueBox(HWND window)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Read from the style: the program's windows lie on a desktop of their own, where
    // IsWindowVisible from this thread does not see them.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    return _stricmp(name, "edit") == 0 && (style & ES_RIGHT) != 0 && (style & ES_MULTILINE) == 0 &&
           (style & ES_READONLY) == 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

BOOL CALLBACK collectValueBox(HWND window, LPARAM boxes)
{
    if (isValueBox(window))
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

// The value boxes of a page, its slider list's too, in the order of the windows' creation.
std::vector<HWND> valueBoxesOf(HWND page)
{
    std::vector<HWND> boxes;
    EnumChildWindows(page, collectValueBox, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// A slider list scrolls its rows (it is made with a vertical scroll bar); the other boxes' parents
// do not.
bool isInSliderList(HWND box)
{
    return (GetWindowLongPtrW(GetParent(box), GWL_STYLE) & WS_VSCROLL) != 0;
}

// The value boxes a person sees on a page: all of the page's own, and of a slider list those of the
// rows in view (the rows beyond it are laid out alike).
std::vector<HWND> valueBoxesInView(HWND page)
{
    std::map<HWND, std::set<HWND>> rowBoxesInView;
    std::vector<HWND> boxes;
    for (HWND box : valueBoxesOf(page)) {
        HWND list = GetParent(box);
        if (isInSliderList(box) && rowBoxesInView.count(list) == 0)
            for (const auto& [row, controls] : rowsInView(list))
                rowBoxesInView[list].insert(controls.edit);
        if (!isInSliderList(box) || rowBoxesInView[list].count(box) != 0)
            boxes.push_back(box);
    }
    return boxes;
}

// Where a box's text lies in the box's own client coordinates.
struct TextPlace {
    int left;
    int right;
};

// The left end of the first character and the right end of the last: the box gives the left end of
// each character, and the last, a digit in every format of the pages, is as wide as the first digit
// followed by another character (Arial's digits are all one width).
std::optional<TextPlace> placeOfText(HWND box, const std::wstring& text)
{
    const auto xOf = [&](size_t index) { return int(short(LOWORD(SendMessageW(box, EM_POSFROMCHAR, index, 0)))); };
    for (size_t k = 0; k + 1 < text.size(); ++k)
        if (std::iswdigit(text[k]))
            return TextPlace{xOf(0), xOf(text.size() - 1) + xOf(k + 1) - xOf(k)};
    return std::nullopt;
}

// The box's text lies whole inside its formatting rectangle; a failure says by how many pixels the
// rectangle is too narrow for it.
void expectShownWhole(HWND box)
{
    const std::wstring text = textOf(box);
    const std::optional<RECT> format = rectFromProgram(box, EM_GETRECT);
    ASSERT_TRUE(format.has_value());
    const std::optional<TextPlace> place = placeOfText(box, text);
    ASSERT_TRUE(place.has_value()) << "\"" << narrow(text) << "\" has no digit before its last character";
    const int room = format->right - format->left;
    const int needed = place->right - place->left;
    EXPECT_TRUE(place->left >= format->left && place->right <= format->right)
        << "box " << GetDlgCtrlID(box) << " shows \"" << narrow(text) << "\" from x " << place->left << " to "
        << place->right << ", its formatting rectangle runs from " << format->left << " to " << format->right
        << ": the text needs " << needed << " pixels of " << room << ", " << needed - room << " short";
}

// A box placed by a page lies whole inside its parent's client area.
void expectInsideParent(HWND box)
{
    RECT client;
    GetClientRect(GetParent(box), &client);
    RECT inParent = screenRect(box);
    MapWindowPoints(nullptr, GetParent(box), reinterpret_cast<POINT*>(&inParent), 2);
    EXPECT_TRUE(inParent.left >= client.left && inParent.right <= client.right)
        << "box " << GetDlgCtrlID(box) << " runs from x " << inParent.left << " to " << inParent.right
        << " in a parent " << client.right << " wide";
}

class PlastiqValueBoxesTest : public PlastiqWindowTest {
protected:
    // Shows a sub-tab of the Shape or Colour page with a click. Not selectSubTab: that waits for a
    // list of sliders, and the Colour page's asymmetric sub-tab has none.
    void showSubTab(int subTab)
    {
        HWND subTabs = findChildOfClass(page(), WC_TABCONTROLA);
        ASSERT_NE(subTabs, nullptr);
        ASSERT_TRUE(clickTab(subTabs, subTab));
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(subTabs, TCM_GETCURSEL, 0, 0) == subTab; }, changeMs));
    }

    // Shows each page of `visits` in turn and hands `check` the value boxes in view that no earlier
    // visit handed it (the Camera page's stay open from one visit to the next).
    void forEachPageOfBoxes(const std::function<void(const std::vector<HWND>& boxes)>& check)
    {
        std::set<HWND> seen;
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.page);
            ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, visit.tab));
            if (visit.subTab != noSubTab) {
                ASSERT_NO_FATAL_FAILURE(showSubTab(visit.subTab));
            }
            if (visit.click != 0) {
                HWND control = findControl(page(), visit.click);
                ASSERT_NE(control, nullptr);
                clickControl(control);
            }
            std::vector<HWND> boxes;
            waitUntil([&] { return (boxes = valueBoxesInView(page())).size() >= visit.fewestBoxes; }, changeMs);
            ASSERT_GE(boxes.size(), visit.fewestBoxes);
            std::vector<HWND> fresh;
            for (HWND box : boxes)
                if (seen.insert(box).second)
                    fresh.push_back(box);
            ASSERT_NO_FATAL_FAILURE(check(fresh));
        }
    }

    // Types `text` into the box as a person does and waits until the program shows its own text
    // for it, which it then returns.
    std::wstring typeAndWait(HWND box, const char* text)
    {
        const std::wstring typed(text, text + std::char_traits<char>::length(text));
        typeIntoBox(box, text);
        waitUntil([&] { return textOf(box) != typed; }, changeMs);
        const std::wstring shown = textOf(box);
        EXPECT_NE(shown, typed) << "box " << GetDlgCtrlID(box) << " kept the typed number";
        return shown;
    }
};

} // namespace

TEST_F(PlastiqValueBoxesTest, EveryValueBoxShowsBothEndsOfItsRangeWhole)
{
    forEachPageOfBoxes([&](const std::vector<HWND>& boxes) {
        for (HWND box : boxes)
            if (!isInSliderList(box))
                expectInsideParent(box);
        for (const char* typed : {farBelow, farAbove}) {
            // The rows of a slider list all have one width, and typing is slow under Wine: only
            // each list's first row in view is typed into, the others are given the text it shows.
            std::map<HWND, std::wstring> listTexts;
            for (HWND box : boxes) {
                SCOPED_TRACE("box " + std::to_string(GetDlgCtrlID(box)) + ", typed " + typed);
                HWND parent = GetParent(box);
                if (!isInSliderList(box))
                    typeAndWait(box, typed);
                else if (listTexts.count(parent) == 0)
                    listTexts[parent] = typeAndWait(box, typed);
                else
                    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(listTexts[parent].c_str()));
                expectShownWhole(box);
            }
        }
    });
}

TEST_F(PlastiqValueBoxesTest, EveryValueBoxShowsTheValueInUseAfterEnterAndWhenLeft)
{
    forEachPageOfBoxes([&](const std::vector<HWND>& boxes) {
        std::set<HWND> lists;
        for (HWND box : boxes) {
            // Typing is slow under Wine: of a slider list only the first row in view.
            if (isInSliderList(box) && !lists.insert(GetParent(box)).second)
                continue;
            SCOPED_TRACE("box " + std::to_string(GetDlgCtrlID(box)));
            // The end of the range that a number far below it is held to is the value in use when
            // the same number is typed again, and when the end's own number is typed.
            const std::wstring inUse = typeAndWait(box, farBelow);
            for (const std::string& again : {std::string(farBelow), typedShort(inUse)}) {
                typeIntoBox(box, again);
                waitUntil([&] { return textOf(box) == inUse; }, changeMs);
                EXPECT_EQ(narrow(textOf(box)), narrow(inUse)) << "typed " << again << " and Enter";
            }
            // Left with Tab: the box still shows the value in use.
            const std::wstring shown = textOf(box);
            pressKeys({VK_TAB});
            ASSERT_TRUE(waitUntil([&] { return focusOf(box) != box; }, changeMs));
            EXPECT_EQ(narrow(textOf(box)), narrow(shown)) << "after Tab";
        }
    });
}

TEST_F(PlastiqValueBoxesTest, DistanceRatioTypedBelowTheOneInUseShowsItAfterEnterAndTab)
{
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabCamera));
    HWND distance = findControl(page(), distanceBoxId);
    ASSERT_NE(distance, nullptr);
    typeIntoBox(distance, "1");
    ASSERT_TRUE(waitUntil([&] { return textOf(distance) == L"1.00"; }, changeMs));
    typeIntoBox(distance, "-3");
    waitUntil([&] { return textOf(distance) == L"1.00"; }, changeMs);
    EXPECT_EQ(narrow(textOf(distance)), "1.00") << "after -3 and Enter";
    pressKeys({VK_TAB});
    ASSERT_TRUE(waitUntil([&] { return focusOf(distance) != distance; }, changeMs));
    EXPECT_EQ(narrow(textOf(distance)), "1.00") << "after Tab";
    qimSaveBmp("camera-distance.bmp", settledPicture(screenRect(page())));
}

TEST_F(PlastiqValueBoxesTest, PreSetThreeShowsTheSecondLightsAnglesWhole)
{
    ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabView));
    HWND preset = findControl(page(), presetThreeId);
    HWND azimuth = findControl(page(), azimuthBoxId);
    HWND elevation = findControl(page(), elevationBoxId);
    ASSERT_TRUE(preset != nullptr && azimuth != nullptr && elevation != nullptr);
    HWND panel = GetParent(azimuth);
    clickControl(preset);
    ASSERT_TRUE(clickTab(findChildOfClass(panel, WC_TABCONTROLA), 1));
    waitUntil([&] { return textOf(azimuth) == L"-55.00"; }, changeMs);
    EXPECT_EQ(textOf(azimuth), L"-55.00");
    expectShownWhole(azimuth);

    typeIntoBox(elevation, "-45");
    waitUntil([&] { return textOf(elevation) == L"-45.00"; }, changeMs);
    EXPECT_EQ(textOf(elevation), L"-45.00");
    expectShownWhole(elevation);
    qimSaveBmp("light-panel.bmp", settledPicture(screenRect(panel)));
}
