// The feature points of the real program's photo wizard under a person's mouse: a frontal
// photograph loaded on the second step, the points dragged on the third, in the full view and in
// the zoomed refinement view, past neighbours, from presses on close crosses and to the
// photograph's edge. The points are read back as the screen shows them: pure green crosses whose
// arms reach 5 pixels from the point.

#include "PlastiqWindowTest.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"

#include "MouseInput.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int tabGenerate = 0, tabLikento = 8;
constexpr int nextId = 1902;
constexpr int frontalLoadId = 1920;
constexpr int crossArm = 5;

// The frontal points as the guide picture places them, in its pixels; the program places them on a
// photograph at another scale, so they serve to tell the crosses apart.
const POINT guidePoints[] = {{93, 63},  {205, 61},  {26, 100},  {270, 100}, {116, 130}, {182, 130},
                             {45, 185}, {108, 187}, {191, 187}, {253, 185}, {150, 269}};
constexpr size_t rightCheek = 3, noseLeft = 4, noseRight = 5, mouthLeft = 7, mouthRight = 8, rightJaw = 9, chin = 10;

// A photograph of 800 x 800 pixels in soft shades with no pure green, so that only the crosses
// show pure green.
std::string writeFrontalPhotograph()
{
    QimRgbaImage photo(800, 800);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            photo.setPixel(x, y, {uint8_t(120 + x / 8), uint8_t(110 + y / 10), uint8_t(100 + (x + y) / 16), 255});
    const std::string path = workPath("likento-frontal.bmp");
    EXPECT_TRUE(qimSaveBmp(path, photo));
    return path;
}

bool pureGreen(const QimRgbaImage& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return false;
    const QimRgba8 p = picture.pixel(x, y);
    return p.r == 0 && p.g == 255 && p.b == 0;
}

// The centres of the crosses whose arms reach at least `arm` pixels: with 5, the photograph's
// crosses alone (the guide's arms reach 3).
std::vector<POINT> crossesIn(const QimRgbaImage& picture, int arm = crossArm)
{
    std::vector<POINT> crosses;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            bool whole = true;
            for (int k = -arm; k <= arm && whole; ++k)
                whole = pureGreen(picture, x + k, y) && pureGreen(picture, x, y + k);
            if (whole)
                crosses.push_back({x, y});
        }
    return crosses;
}

// Whether a cross is drawn at `c` with its right arm cut short: on the photograph's last column,
// the photo box's edge clips it.
bool crossCutAtRight(const QimRgbaImage& picture, POINT c)
{
    for (int k = -crossArm; k <= crossArm; ++k)
        if (!pureGreen(picture, c.x, c.y + k) || (k <= 0 && !pureGreen(picture, c.x + k, c.y)))
            return false;
    return !pureGreen(picture, c.x + crossArm, c.y);
}

// How many pure green pixels lie on no whole cross, the guide's included: pieces of crosses drawn
// earlier that a repaint left behind.
int strayGreen(const QimRgbaImage& picture)
{
    const std::vector<POINT> centres = crossesIn(picture, 3);
    int stray = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const auto onArm = [&](const POINT& c) {
                return (c.y == y && std::abs(c.x - x) <= crossArm) || (c.x == x && std::abs(c.y - y) <= crossArm);
            };
            if (pureGreen(picture, x, y) && std::none_of(centres.begin(), centres.end(), onArm))
                ++stray;
        }
    return stray;
}

// Two pixels at a time along the longer axis, as a slow hand gives them, then the last one.
std::vector<POINT> slowWay(POINT from, POINT to)
{
    const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    std::vector<POINT> way;
    for (int d = 2; d < length; d += 2)
        way.push_back({from.x + (to.x - from.x) * d / length, from.y + (to.y - from.y) * d / length});
    way.push_back(to);
    return way;
}

struct Box {
    double left, top, right, bottom;
};

Box boundsOf(const std::vector<POINT>& points)
{
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const POINT& p : points)
        box = {std::min(box.left, double(p.x)), std::min(box.top, double(p.y)), std::max(box.right, double(p.x)),
               std::max(box.bottom, double(p.y))};
    return box;
}

// The crosses in the order of `known`, the same points seen at another scale and place: each known
// point mapped from its bounding box onto the crosses' one, then matched to the nearest cross.
std::vector<POINT> inOrderOf(const std::vector<POINT>& known, const std::vector<POINT>& crosses)
{
    const Box from = boundsOf(known), to = boundsOf(crosses);
    std::vector<POINT> ordered;
    for (const POINT& p : known) {
        const double x = to.left + (p.x - from.left) * (to.right - to.left) / (from.right - from.left);
        const double y = to.top + (p.y - from.top) * (to.bottom - to.top) / (from.bottom - from.top);
        const auto distance = [&](const POINT& c) { return (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y); };
        ordered.push_back(*std::min_element(crosses.begin(), crosses.end(),
                                            [&](const POINT& a, const POINT& b) { return distance(a) < distance(b); }));
    }
    return ordered;
}

size_t rightmostOf(const std::vector<POINT>& crosses)
{
    return size_t(
        std::max_element(crosses.begin(), crosses.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; }) -
        crosses.begin());
}

// The slow ways from `from` through each of `stops` in turn.
std::vector<POINT> slowWayThrough(POINT from, const std::vector<POINT>& stops)
{
    std::vector<POINT> way;
    for (const POINT& stop : stops) {
        const std::vector<POINT> leg = slowWay(way.empty() ? from : way.back(), stop);
        way.insert(way.end(), leg.begin(), leg.end());
    }
    return way;
}

std::string text(POINT p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// What differs from a drag of the point `grabbed` of `before` to `wanted` on the crosses shown
// `after` it; empty when nothing does. `moved` gets the crosses in the order of `before`.
std::string dragFaults(const std::vector<POINT>& before, size_t grabbed, POINT wanted, const std::vector<POINT>& after,
                       std::vector<POINT>& moved)
{
    std::string faults;
    if (after.size() != before.size())
        faults += " " + std::to_string(after.size()) + " crosses;";
    moved = before;
    std::vector<bool> matched(after.size(), false);
    for (size_t i = 0; i < before.size(); ++i) {
        if (i == grabbed)
            continue;
        const auto stayed = std::find_if(after.begin(), after.end(),
                                         [&](const POINT& c) { return c.x == before[i].x && c.y == before[i].y; });
        if (stayed == after.end())
            faults += " point " + std::to_string(i) + " left " + text(before[i]) + ";";
        else
            matched[size_t(stayed - after.begin())] = true;
    }
    bool arrived = false;
    for (size_t j = 0; j < after.size(); ++j) {
        if (matched[j])
            continue;
        if (!arrived && std::abs(after[j].x - wanted.x) <= 1 && std::abs(after[j].y - wanted.y) <= 1) {
            moved[grabbed] = after[j];
            arrived = true;
        } else {
            faults += " a cross at " + text(after[j]) + ";";
        }
    }
    if (!arrived)
        faults += " no cross at the drag's end;";
    return faults;
}

class PlastiqLikentoPointsTest : public PlastiqWindowTest {
protected:
    void SetUp() override
    {
        photograph_ = writeFrontalPhotograph();
        ASSERT_NO_FATAL_FAILURE(PlastiqWindowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(showLikento());
    }

    // Shows the Likento page with a click on its tab and takes hold of it once its buttons are there.
    void showLikento()
    {
        ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabLikento));
        ASSERT_TRUE(waitUntil([&] { return (page_ = shownPage(tabHost_)) != nullptr && findControl(page_, nextId); }));
    }

    HWND stepPage(const char* className) const { return findChildOfClass(page_, className); }

    // Step 2 from step 1, the frontal photograph loaded through its file dialog, then step 3.
    void reachFrontalPoints()
    {
        clickControl(findControl(page_, nextId));
        HWND load = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (load = findControl(page_, frontalLoadId)) != nullptr; }));
        clickControl(load);
        const auto dialog = plastiq_->waitForMessageBox();
        ASSERT_TRUE(dialog.has_value());
        answerFileDialog(dialog->window, photograph_);
        ASSERT_TRUE(waitUntilGone(dialog->window));
        clickControl(findControl(page_, nextId));
        ASSERT_TRUE(waitUntil([&] { return (step_ = stepPage("MorvaneTabLikentoStep3Class")) != nullptr; }));
    }

    // The step page as the screen shows it once it has settled, saved as a picture.
    QimRgbaImage shownStep(const std::string& picture)
    {
        RECT client;
        GetClientRect(step_, &client);
        MapWindowPoints(step_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const QimRgbaImage shown = settledPicture(client);
        qimSaveBmp(picture, shown);
        return shown;
    }

    std::vector<POINT> shownCrosses(const std::string& picture) { return crossesIn(shownStep(picture)); }

    // The template's crosses as the third step first shows them, in the template's order.
    std::vector<POINT> placedCrosses()
    {
        const std::vector<POINT> guide(std::begin(guidePoints), std::end(guidePoints));
        std::vector<POINT> placed;
        EXPECT_TRUE(waitUntil([&] {
            placed = shownCrosses("likento-full-view.bmp");
            return placed.size() == guide.size();
        })) << placed.size()
            << " crosses";
        return placed.size() == guide.size() ? inOrderOf(guide, placed) : std::vector<POINT>{};
    }

    // The first column of the photo box's margin right of `on`, a place on the picture: the
    // photograph ends where the button face's colour begins, as it has no pixel of that colour.
    int marginRightOf(POINT on, const std::string& picture)
    {
        const QimRgbaImage shown = shownStep(picture);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        int x = on.x + crossArm + 1;
        for (; x < shown.width(); ++x) {
            const QimRgba8 p = shown.pixel(x, on.y);
            if (p.r == GetRValue(face) && p.g == GetGValue(face) && p.b == GetBValue(face))
                break;
        }
        return x;
    }

    // Presses the left button at `from` and moves to each place of `way` in turn, then lets go
    // there; all in the step page's coordinates.
    void drag(POINT from, const std::vector<POINT>& way)
    {
        mouseInput(step_, from.x, from.y, 0);
        Sleep(50);
        mouseInput(step_, from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        for (const POINT& p : way) {
            // Each move its own message, as a hand on the mouse gives them.
            Sleep(20);
            mouseInput(step_, p.x, p.y, 0);
        }
        mouseInput(step_, way.back().x, way.back().y, MOUSEEVENTF_LEFTUP);
    }

    // Drags the point `grabbed` of `before` along `way` and checks the screen afterwards: that
    // point's cross moved by the drag's whole length, within the pixel that the mapping from
    // screen to photograph and back may round, and every other cross stayed where it was.
    // Returns the crosses as they now are, in the same order.
    std::vector<POINT> dragAndCheck(const std::vector<POINT>& before, size_t grabbed, const std::vector<POINT>& way,
                                    const std::string& picture)
    {
        // The cross follows the pointer from the press, where it was, to the release.
        return dragAndCheck(before, grabbed, way, way.back(), picture);
    }

    // The same for a drag that ends with the cross at `wanted`.
    std::vector<POINT> dragAndCheck(const std::vector<POINT>& before, size_t grabbed, const std::vector<POINT>& way,
                                    POINT wanted, const std::string& picture)
    {
        drag(before[grabbed], way);
        std::vector<POINT> moved, shown;
        std::string faults;
        // The program answers the mouse in its own time: the screen is read until it shows the
        // drag's end or the deadline passes.
        waitUntil(
            [&] {
                const QimRgbaImage screen = shownStep(picture);
                shown = crossesIn(screen);
                if (crossCutAtRight(screen, wanted))
                    shown.push_back(wanted);
                faults = dragFaults(before, grabbed, wanted, shown, moved);
                return faults.empty();
            },
            5000);
        EXPECT_TRUE(faults.empty()) << "point " << grabbed << " pressed at " << text(before[grabbed])
                                    << " and dragged to " << text(wanted) << " in " << picture << ":" << faults;
        // After a fault the next drag starts from what the screen shows, so it is judged on its own.
        return faults.empty() ? moved : inOrderOf(before, shown);
    }

    // The drags of one view: a point carried past a neighbour it passes within the pick radius; a
    // quick first movement from a press on a cross; and presses on two crosses 5 pixels apart on
    // both axes, the later in the list right of and below the earlier.
    std::vector<POINT> dragInView(std::vector<POINT> crosses, size_t grabbed, size_t neighbour, POINT to,
                                  const std::string& view)
    {
        const std::string name = "likento-" + view;
        crosses = dragAndCheck(crosses, grabbed, slowWay(crosses[grabbed], to), name + "-past-neighbour.bmp");

        // A first movement of 10 pixels, beyond the pick radius, then two more.
        const POINT c = crosses[chin];
        crosses = dragAndCheck(crosses, chin, {{c.x + 10, c.y}, {c.x + 12, c.y - 1}, {c.x + 14, c.y - 2}},
                               name + "-quick-start.bmp");

        // A press on either of the close crosses takes the one under the pointer, whichever comes
        // first in the list; the later one is placed beside the earlier again for the second press.
        const POINT beside{crosses[neighbour].x + 5, crosses[neighbour].y + 5};
        crosses = dragAndCheck(crosses, grabbed, slowWay(crosses[grabbed], beside), name + "-close.bmp");
        const POINT later = crosses[grabbed];
        crosses =
            dragAndCheck(crosses, grabbed, slowWay(later, {later.x + 15, later.y}), name + "-close-later-pressed.bmp");
        crosses = dragAndCheck(crosses, grabbed, slowWay(crosses[grabbed], later), name + "-close-again.bmp");
        const POINT earlier = crosses[neighbour];
        return dragAndCheck(crosses, neighbour, slowWay(earlier, {earlier.x - 15, earlier.y}),
                            name + "-close-earlier-pressed.bmp");
    }

    // Carries the rightmost cross onto the photograph's last column, shows the page afresh (another
    // tab, then this one again), and carries the cross back: nothing of it may stay beside the
    // photograph, where the drag's repaints of the photograph's box do not reach.
    void dragToTheEdgeAndBack(std::vector<POINT>& crosses)
    {
        const size_t rightmost = rightmostOf(crosses);
        const POINT start = crosses[rightmost];
        const POINT atEdge{marginRightOf(start, "likento-before-edge.bmp") - 1, start.y};
        drag(start, slowWay(start, atEdge));
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::vector<POINT> shownNow = shownCrosses("likento-at-edge.bmp");
                return std::none_of(shownNow.begin(), shownNow.end(),
                                    [&](const POINT& c) { return c.x == start.x && c.y == start.y; });
            },
            5000))
            << "the cross did not leave " << text(start);

        ASSERT_NO_FATAL_FAILURE(selectTab(tabHost_, tabGenerate));
        ASSERT_NO_FATAL_FAILURE(showLikento());
        ASSERT_TRUE(waitUntil([&] { return (step_ = stepPage("MorvaneTabLikentoStep3Class")) != nullptr; }));

        crosses[rightmost] = atEdge;
        crosses = dragAndCheck(crosses, rightmost, slowWay(atEdge, start), "likento-back-from-edge.bmp");
        EXPECT_EQ(strayGreen(shownStep("likento-back-from-edge.bmp")), 0) << "green left beside the photograph";
    }

    std::string photograph_;
    HWND page_ = nullptr;
    HWND step_ = nullptr;
};

} // namespace

TEST_F(PlastiqLikentoPointsTest, ADraggedPointIsThePointPressedOnFromThePressToTheRelease)
{
    ASSERT_NO_FATAL_FAILURE(reachFrontalPoints());
    std::vector<POINT> crosses = placedCrosses();
    ASSERT_FALSE(crosses.empty());

    // The first-run layout shows the 800 x 800 photograph at 301 x 301 pixels: the nose's right
    // cross lies 5 pixels left of the mouth's right one and 29 above it, inside the 6 pixels of
    // the pick radius on x. The mouth's cross goes straight up 61 pixels, past the nose's.
    const POINT mouth = crosses[mouthRight];
    EXPECT_EQ(mouth.x - crosses[noseRight].x, 5);
    EXPECT_EQ(mouth.y - crosses[noseRight].y, 29);
    crosses = dragInView(crosses, mouthRight, noseRight, {mouth.x, mouth.y - 61}, "full-view");

    ASSERT_NO_FATAL_FAILURE(dragToTheEdgeAndBack(crosses));

    // Next zooms into the points; there the mouth's left cross goes through the nose's left one
    // and on 30 pixels above it.
    clickControl(findControl(page_, nextId));
    const Box full = boundsOf(crosses);
    std::vector<POINT> zoomed;
    ASSERT_TRUE(waitUntil([&] {
        zoomed = shownCrosses("likento-refinement-view.bmp");
        return zoomed.size() == crosses.size() &&
               boundsOf(zoomed).bottom - boundsOf(zoomed).top > full.bottom - full.top;
    })) << "no refinement view";
    crosses = inOrderOf(crosses, zoomed);
    const POINT nose = crosses[noseLeft];
    dragInView(crosses, mouthLeft, noseLeft, {nose.x, nose.y - 30}, "refinement-view");
}

TEST_F(PlastiqLikentoPointsTest, WhatAPressTakesFollowsThePointerOffThePhotographUntilTheRelease)
{
    ASSERT_NO_FATAL_FAILURE(reachFrontalPoints());
    std::vector<POINT> crosses = placedCrosses();
    ASSERT_FALSE(crosses.empty());
    // The first-run layout shows the photograph at 301 x 301 pixels: the right cheek's cross is the
    // rightmost, 87 pixels left of the photograph's last column.
    const size_t cheek = rightCheek;
    ASSERT_EQ(rightmostOf(crosses), cheek);
    const POINT start = crosses[cheek];
    const int margin = marginRightOf(start, "likento-off-photograph-start.bmp");
    EXPECT_EQ(margin - 1 - start.x, 87);

    // A press on the margin right of the photograph, dragged 120 pixels onto it, moves no cross.
    const POINT onMargin{margin + 12, start.y + 43};
    drag(onMargin, slowWay(onMargin, {onMargin.x - 120, onMargin.y}));
    const std::vector<POINT> shown = shownCrosses("likento-press-on-margin.bmp");
    EXPECT_EQ(shown.size(), crosses.size());
    for (size_t i = 0; i < crosses.size(); ++i)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const POINT& c) { return c.x == crosses[i].x && c.y == crosses[i].y; }))
            << "point " << i << " left " << text(crosses[i]);
    crosses = inOrderOf(crosses, shown);

    // The cheek's cross dragged past the photograph's right edge, 40 pixels down beside it and back
    // in, 39 pixels right of where it started: it alone moves, and ends under the pointer.
    const POINT outside{margin + 26, start.y};
    crosses = dragAndCheck(crosses, cheek,
                           slowWayThrough(start, {outside, {outside.x, outside.y + 40}, {start.x + 39, start.y + 40}}),
                           "likento-back-in.bmp");

    // The jaw's cross placed 4 pixels inside the edge; the cheek's cross dragged out and back in
    // beside it: the cheek's cross comes in, the jaw's stays.
    const POINT besideEdge{margin - 5, start.y + 43};
    crosses = dragAndCheck(crosses, rightJaw, slowWay(crosses[rightJaw], besideEdge), "likento-jaw-at-edge.bmp");
    const POINT from = crosses[cheek];
    crosses = dragAndCheck(crosses, cheek,
                           slowWayThrough(from, {{margin + 26, from.y},
                                                 {margin + 26, besideEdge.y},
                                                 {margin - 20, besideEdge.y},
                                                 {from.x - 4, besideEdge.y + 20}}),
                           "likento-back-in-beside.bmp");

    // Dragged 60 pixels past the edge in three quick jumps, the cross lands on the photograph's
    // last column.
    const POINT cross = crosses[cheek];
    const int beyond = margin - 1 + 60 - cross.x;
    dragAndCheck(crosses, cheek,
                 {{cross.x + beyond / 3, cross.y}, {cross.x + 2 * beyond / 3, cross.y}, {cross.x + beyond, cross.y}},
                 {margin - 1, cross.y}, "likento-quick-past-edge.bmp");
}
