// What a left-button drag of the wizard's points takes at the press and where it carries it while
// the pointer leaves the picture and comes back, in the full and the zoomed view of a frontal and
// of both profile photographs.

#include "plastiq/pages/LikentoDrag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int pickRadius = 6;

// A photograph with its points as the wizard first places them, shown in a 400 x 301 box: the full
// view leaves a margin left and right of the picture, as the program's photo box does.
struct Scene {
    std::string what;
    LikentoKind kind;
    int photoWidth, photoHeight;
    LikentoPoints points;
    LikentoViewMapping view;
};

std::vector<Scene> scenes()
{
    struct Shown {
        const char* what;
        LikentoKind kind;
        int width, height;
        bool zoomed;
    };
    const Shown shown[] = {
        {"frontal, full view", LikentoKind::frontal, 800, 800, false},
        {"frontal, refinement view", LikentoKind::frontal, 800, 800, true},
        {"left profile, full view", LikentoKind::leftProfile, 600, 800, false},
        {"left profile, refinement view", LikentoKind::leftProfile, 600, 800, true},
        {"right profile, full view", LikentoKind::rightProfile, 600, 800, false},
        {"right profile, refinement view", LikentoKind::rightProfile, 600, 800, true},
    };
    std::vector<Scene> all;
    for (const Shown& s : shown) {
        const LikentoPoints points = likentoPlaceTemplate(s.kind, s.width, s.height);
        const LikentoViewMapping view = s.zoomed ? likentoRefinementView(points, s.kind, s.width, 400, 301)
                                                 : likentoFullView(s.width, s.height, 400, 301);
        all.push_back({s.what, s.kind, s.width, s.height, points, view});
    }
    return all;
}

LikentoScreenPoint screenOf(const Scene& scene, size_t i)
{
    return likentoToScreen(scene.view, scene.points[i]);
}

size_t rightmost(const Scene& scene)
{
    size_t found = 0;
    for (size_t i = 1; i < scene.points.size(); ++i)
        if (scene.points[i].x > scene.points[found].x)
            found = i;
    return found;
}

// The point whose cross lies nearest to the cross of `i`.
size_t nearestTo(const Scene& scene, size_t i)
{
    size_t found = i == 0 ? 1 : 0;
    const auto distance = [&](size_t j) {
        const float dx = scene.points[j].x - scene.points[i].x, dy = scene.points[j].y - scene.points[i].y;
        return dx * dx + dy * dy;
    };
    for (size_t j = 0; j < scene.points.size(); ++j)
        if (j != i && distance(j) < distance(found))
            found = j;
    return found;
}

// A press at the first place, movements to the others with the button down; the points after the
// last movement, or the points unchanged when no movement moved them.
LikentoPoints dragged(const Scene& scene, const std::vector<LikentoScreenPoint>& way)
{
    LikentoDrag drag;
    drag.press(scene.view, scene.points, way[0].x, way[0].y, pickRadius);
    LikentoPoints points = scene.points;
    for (size_t i = 1; i < way.size(); ++i)
        if (const std::optional<LikentoPoints> moved =
                drag.follow(scene.view, way[i].x, way[i].y, scene.photoWidth, scene.photoHeight))
            points = *moved;
    return points;
}

// Every point but `except` where it was.
void expectOthersStayed(const Scene& scene, const LikentoPoints& after, size_t except)
{
    for (size_t i = 0; i < after.size(); ++i) {
        if (i == except)
            continue;
        EXPECT_EQ(after[i].x, scene.points[i].x) << scene.what << ": point " << i;
        EXPECT_EQ(after[i].y, scene.points[i].y) << scene.what << ": point " << i;
    }
}

TEST(LikentoDrag, APressedCrossCarriedOffThePictureAndBackInBesideAnotherEndsUnderThePointerAlone)
{
    for (const Scene& scene : scenes()) {
        const size_t taken = rightmost(scene);
        const size_t other = nearestTo(scene, taken);
        const LikentoScreenPoint press = screenOf(scene, taken);
        const int outside = scene.view.offsetX + scene.view.width + 27;
        // Back in 3 pixels right of and below the other cross, well within the pick radius.
        const LikentoScreenPoint back{screenOf(scene, other).x + 3, screenOf(scene, other).y + 3};
        ASSERT_EQ(likentoPointAt(scene.view, scene.points, back.x, back.y, pickRadius), int(other)) << scene.what;

        const LikentoPoints after = dragged(scene, {press, {outside, press.y}, {outside, press.y + 40}, back});
        EXPECT_NEAR(after[taken].x, scene.points[taken].x + float(back.x - press.x) / scene.view.scaleX, 1e-3f)
            << scene.what;
        EXPECT_NEAR(after[taken].y, scene.points[taken].y + float(back.y - press.y) / scene.view.scaleY, 1e-3f)
            << scene.what;
        expectOthersStayed(scene, after, taken);
    }
}

TEST(LikentoDrag, APressOnNoCrossCarriesEveryPointOffThePictureAndBackByThePointersWholeWay)
{
    for (const Scene& scene : scenes()) {
        const LikentoScreenPoint press{scene.view.offsetX + 3, scene.view.offsetY + 3};
        ASSERT_EQ(likentoPointAt(scene.view, scene.points, press.x, press.y, pickRadius), -1) << scene.what;

        // Out past the left edge, 40 pixels down, and back in 12 right of and 9 below the press.
        const LikentoPoints after =
            dragged(scene, {press, {press.x - 40, press.y}, {press.x - 40, press.y + 40}, {press.x + 12, press.y + 9}});
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x, scene.points[i].x + 12 / scene.view.scaleX, 1e-3f) << scene.what << ": point " << i;
            EXPECT_NEAR(after[i].y, scene.points[i].y + 9 / scene.view.scaleY, 1e-3f) << scene.what << ": point " << i;
        }
    }
}

TEST(LikentoDrag, APressOffThePictureOrUnseenMovesNothingUntilTheRelease)
{
    for (const Scene& scene : scenes()) {
        const size_t cross = rightmost(scene);
        const LikentoScreenPoint on = screenOf(scene, cross);
        const int right = scene.view.offsetX + scene.view.width;
        struct Press {
            const char* where;
            LikentoScreenPoint at;
        };
        // The margin right of the picture, the column just beyond it, and outside the box.
        for (const Press& p : {Press{"on the margin", {right + 20, on.y}},
                               Press{"beside the last column", {right, on.y}}, Press{"above the box", {on.x, -30}}}) {
            EXPECT_FALSE(likentoOnPicture(scene.view, p.at.x, p.at.y)) << scene.what << ", " << p.where;
            LikentoDrag drag;
            drag.press(scene.view, scene.points, p.at.x, p.at.y, pickRadius);
            EXPECT_FALSE(drag.takesPoints()) << scene.what << ", " << p.where;
            // Onto the picture, over the cross, and away to the left.
            for (const LikentoScreenPoint m : {on, LikentoScreenPoint{on.x - 120, on.y}})
                EXPECT_FALSE(drag.follow(scene.view, m.x, m.y, scene.photoWidth, scene.photoHeight).has_value())
                    << scene.what << ", " << p.where;
        }

        // With the press elsewhere, unseen, the first movement with the button down is over the cross.
        LikentoDrag unseen;
        EXPECT_FALSE(unseen.follow(scene.view, on.x, on.y, scene.photoWidth, scene.photoHeight).has_value());
        EXPECT_FALSE(unseen.follow(scene.view, on.x - 50, on.y, scene.photoWidth, scene.photoHeight).has_value())
            << scene.what;
        // After the release, a press on the cross takes it again.
        unseen.release();
        unseen.press(scene.view, scene.points, on.x, on.y, pickRadius);
        const std::optional<LikentoPoints> moved =
            unseen.follow(scene.view, on.x - 50, on.y, scene.photoWidth, scene.photoHeight);
        ASSERT_TRUE(moved.has_value()) << scene.what;
        EXPECT_NEAR((*moved)[cross].x, scene.points[cross].x - 50 / scene.view.scaleX, 1e-3f) << scene.what;
        expectOthersStayed(scene, *moved, cross);
    }
}

TEST(LikentoDrag, AQuickJumpPastAnEdgeLandsOnThePicturesLastColumnOrRow)
{
    for (const Scene& scene : scenes()) {
        const size_t taken = rightmost(scene);
        const LikentoScreenPoint press = screenOf(scene, taken);
        const int lastColumn = scene.view.offsetX + scene.view.width - 1;
        const int lastRow = scene.view.offsetY + scene.view.height - 1;
        struct Jump {
            const char* what;
            LikentoScreenPoint to;
            LikentoScreenPoint lands;
        };
        const Jump jumps[] = {
            {"60 pixels past the right edge", {lastColumn + 61, press.y}, {lastColumn, press.y}},
            {"1 pixel past the right edge", {lastColumn + 1, press.y}, {lastColumn, press.y}},
            {"diagonally past the bottom right corner", {lastColumn + 80, lastRow + 90}, {lastColumn, lastRow}},
        };
        for (const Jump& j : jumps) {
            const LikentoPoints after = dragged(scene, {press, j.to});
            const LikentoScreenPoint shown = likentoToScreen(scene.view, after[taken]);
            EXPECT_EQ(shown.x, j.lands.x) << scene.what << ", " << j.what;
            EXPECT_EQ(shown.y, j.lands.y) << scene.what << ", " << j.what;
            expectOthersStayed(scene, after, taken);
        }

        // Every point, pressed on no cross, stops whole with its lowest point on the last row.
        const LikentoScreenPoint corner{scene.view.offsetX + 3, scene.view.offsetY + 3};
        const LikentoPoints after = dragged(scene, {corner, {corner.x, lastRow + 100}});
        const LikentoBounds before = likentoBounds(scene.points), now = likentoBounds(after);
        EXPECT_EQ(likentoToScreen(scene.view, {now.maxX, now.maxY}).y, lastRow) << scene.what;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_FLOAT_EQ(after[i].x, scene.points[i].x) << scene.what << ": point " << i;
            EXPECT_NEAR(after[i].y - scene.points[i].y, now.maxY - before.maxY, 1e-3f) << scene.what << ": point " << i;
        }
    }
}

} // namespace
