/*
 * Checks the overlay dialog in two layers. First, a table of cases feeds `MorvaneOverlayLists` an
 * all-names list and an active list, applies one change, and compares both resulting lists. Then a
 * scripted run of `MorvaneTextureOverlayDlgC` drives the real dialog through `DialogDriver`. That
 * handler must be registered with `onDialog` before `run` is called, as `run` only returns once
 * the handler closes the dialog.
 */
#include "plastiq/shell/MorvaneTextureOverlayDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneOverlayLists.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// One table row: the two starting lists, a change applied to the lists, and the available and
// current lists expected afterwards. `what` serves as both the failure message and the test name.
struct ListCase {
    const char* what;
    Names all;
    Names active;
    std::function<void(MorvaneOverlayLists&)> change;
    Names available;
    Names current;
};

class OverlayListsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(OverlayListsTest, MovesKeepEachNameOnce)
{
    const ListCase& c = GetParam();
    MorvaneOverlayLists lists(c.all, c.active);
    c.change(lists);
    EXPECT_EQ(lists.available(), c.available) << c.what;
    EXPECT_EQ(lists.current(), c.current) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayListsTest,
    ::testing::Values(
        ListCase{"no overlays at all", {}, {"Freckles"}, [](MorvaneOverlayLists&) {}, {}, {}},
        ListCase{"inactive names keep their order",
                 {"a", "b", "c", "d"},
                 {"c", "a"},
                 [](MorvaneOverlayLists&) {},
                 {"b", "d"},
                 {"c", "a"}},
        ListCase{"an active name of no part is listed", {"a"}, {"gone"}, [](MorvaneOverlayLists&) {}, {"a"}, {"gone"}},
        ListCase{"names compare exactly", {"Scar", "scar"}, {"scar"}, [](MorvaneOverlayLists&) {}, {"Scar"}, {"scar"}},
        ListCase{"up on the first entry",
                 {"a", "b"},
                 {"a", "b"},
                 [](MorvaneOverlayLists& l) { EXPECT_EQ(l.moveUp(0), -1); },
                 {},
                 {"a", "b"}},
        ListCase{"down on the last entry",
                 {"a", "b"},
                 {"a", "b"},
                 [](MorvaneOverlayLists& l) { EXPECT_EQ(l.moveDown(1), -1); },
                 {},
                 {"a", "b"}},
        ListCase{"a single entry never moves",
                 {"a"},
                 {"a"},
                 [](MorvaneOverlayLists& l) {
                     EXPECT_EQ(l.moveUp(0), -1);
                     EXPECT_EQ(l.moveDown(0), -1);
                 },
                 {},
                 {"a"}},
        ListCase{"up and down swap neighbours",
                 {"a", "b", "c"},
                 {"a", "b", "c"},
                 [](MorvaneOverlayLists& l) {
                     EXPECT_EQ(l.moveUp(2), 1);
                     EXPECT_EQ(l.moveDown(0), 1);
                 },
                 {},
                 {"c", "a", "b"}},
        ListCase{"activated overlays go last",
                 {"a", "b", "c"},
                 {"b"},
                 [](MorvaneOverlayLists& l) {
                     // Indices refer to the available list [a, c], not to all names. Both are
                     // appended after "b" in their available order.
                     l.activate({0, 1});
                 },
                 {},
                 {"b", "a", "c"}},
        ListCase{"deactivated overlays go last",
                 {"a", "b", "c"},
                 {"a", "b"},
                 [](MorvaneOverlayLists& l) { l.deactivate({0}); },
                 {"c", "a"},
                 {"b"}},
        ListCase{"indices outside the list are ignored",
                 {"a", "b"},
                 {},
                 [](MorvaneOverlayLists& l) {
                     // With nothing active, available is [a, b]. Only index 1 is in range, so only
                     // "b" moves.
                     l.activate({-1, 5, 1});
                 },
                 {"a"},
                 {"b"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        // Test names may hold only letters, digits and underscores, so spaces and other signs in
        // `what` become '_'.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MorvaneTextureOverlayDlg, OkHandsBackTheListAsArrangedAndCancelReportsCancel)
{
    DialogDriver driver;
    std::vector<std::wstring> shownAvailable, shownCurrent;
    // Runs inside the dialog's message loop. It edits the lists through the controls, records what
    // they show, and presses OK.
    driver.onDialog(L"Texture Overlay", [&](HWND dialog) {
        shownAvailable = listEntries(dialog, MORVANE_OVERLAY_AVAILABLE);
        // Available shows Freckles and Scar (Tattoo and Mole are active), so index 1 is Scar.
        selectListEntries(dialog, MORVANE_OVERLAY_AVAILABLE, {1});
        clickButton(dialog, MORVANE_OVERLAY_ADD); // Scar goes last
        selectListEntries(dialog, MORVANE_OVERLAY_CURRENT, {2});
        clickButton(dialog, MORVANE_OVERLAY_UP); // and one place up
        shownCurrent = listEntries(dialog, MORVANE_OVERLAY_CURRENT);
        saveWindowPicture(dialog, "overlay_dialog.bmp");
        clickButton(dialog, IDOK);
    });
    MorvaneTextureOverlayDlgC dialog;
    const Names all = {"Freckles", "Scar\x80", "Tattoo", "Mole"};
    // `run` returns the id of the button that ended the dialog.
    EXPECT_EQ(dialog.run(GetModuleHandleW(nullptr), nullptr, all, {"Tattoo", "Mole"}), IDOK);
    Names result;
    dialog.currentOverlays(result);
    EXPECT_EQ(result, (Names{"Tattoo", "Scar\x80", "Mole"}));
    EXPECT_EQ(shownAvailable, (std::vector<std::wstring>{L"Freckles", L"Scar\u20AC"}));
    EXPECT_EQ(shownCurrent, (std::vector<std::wstring>{L"Tattoo", L"Scar\u20AC", L"Mole"}));

    // Closing through the system menu must count as Cancel, whatever the lists hold.
    driver.onDialog(L"Texture Overlay", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
    MorvaneTextureOverlayDlgC closed;
    EXPECT_EQ(closed.run(GetModuleHandleW(nullptr), nullptr, all, {}), IDCANCEL);
}

} // namespace
