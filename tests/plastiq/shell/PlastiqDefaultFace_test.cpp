// The default face as the real program first shows it: under the view's default light, which falls from
// the viewer, the head's shape still reads.

#include "PlastiqProcess.h"
#include "ProgramWindows.h"
#include "ShownFace.h"

#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

struct PointF {
    double x = 0.0;
    double y = 0.0;
};

// The white of one eye: its middle, and the end of its white towards the other eye.
struct EyeWhite {
    PointF middle;
    PointF innerEnd;
};

// The whites of the two eyes inside an area of a picture, left one first: bright pixels without colour,
// split into two groups at the widest gap across. Nothing unless both groups are there. The white's inner
// end lies in the lid's shade, at 160 to 180: a limit of 170 found or lost it as the head moved by a pixel,
// and with it the socket's place (eyes 68 or 78 pixels apart on the same face, 77 with this limit).
std::optional<std::array<EyeWhite, 2>> eyeWhites(const QimRgbaImage& picture, const RECT& area)
{
    std::vector<POINT> white;
    for (int y = std::max(0, int(area.top)); y < std::min(picture.height(), int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(picture.width(), int(area.right)); ++x) {
            const QimRgba8& p = picture.pixel(x, y);
            const int lowest = std::min({p.r, p.g, p.b}), highest = std::max({p.r, p.g, p.b});
            if (lowest > 150 && highest - lowest < 30)
                white.push_back({x, y});
        }
    std::sort(white.begin(), white.end(), [](const POINT& a, const POINT& b) { return a.x < b.x; });
    size_t split = 0;
    for (size_t k = 1; k < white.size(); ++k)
        if (split == 0 || white[k].x - white[k - 1].x > white[split].x - white[split - 1].x)
            split = k;
    constexpr size_t kLeast = 20;
    if (split < kLeast || white.size() - split < kLeast)
        return std::nullopt;
    // The whites' extent across is steadier than their centroid, which moves with how much of the iris
    // counts as white.
    const auto eye = [&white](size_t from, size_t to, bool innerIsRight) {
        double y = 0.0;
        for (size_t k = from; k < to; ++k)
            y += white[k].y;
        y /= double(to - from);
        const double left = white[from].x, right = white[to - 1].x;
        return EyeWhite{{0.5 * (left + right), y}, {innerIsRight ? right : left, y}};
    };
    return std::array<EyeWhite, 2>{eye(0, split, true), eye(split, white.size(), false)};
}

// Mean luminance of the 7 x 7 pixels round a point.
double luminanceAround(const QimRgbaImage& picture, PointF at)
{
    double sum = 0.0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QimRgba8& p = picture.pixel(int(at.x) + dx, int(at.y) + dy);
            sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        }
    return sum / 49.0;
}

} // namespace

TEST(PlastiqDefaultFace, TheEyeSocketsShowDarkerThanTheCheeksUnderTheDefaultLight)
{
    PlastiqProcess::forgetEverything();
    PlastiqProcess plastiq("");
    HWND window = plastiq.waitForMainWindow();
    ASSERT_NE(window, nullptr);
    HWND display = findChildOfClass(findChildOfClass(window, "MorvaneLeftWinClass"), "QanWin3dClass");
    ASSERT_NE(display, nullptr);
    // The main window shows before its first paint, and the first start in a Wine session paints
    // late: the picture is taken once the face is drawn.
    waitForFace(display);
    const QimRgbaImage picture = screenPicture(window);
    EXPECT_TRUE(qimSaveBmp("default-face.bmp", picture));
    RECT view;
    GetClientRect(display, &view);
    MapWindowPoints(display, window, reinterpret_cast<POINT*>(&view), 2);

    const std::optional<std::array<EyeWhite, 2>> eyes = eyeWhites(picture, view);
    ASSERT_TRUE(eyes.has_value());
    const EyeWhite left = (*eyes)[0], right = (*eyes)[1];
    const double apart = std::hypot(right.middle.x - left.middle.x, right.middle.y - left.middle.y);
    ASSERT_GT(apart, 20.0);
    // Along the line through the eyes and down across it, in units of the eyes' distance: the socket
    // between the left eye's inner corner and the root of the nose, the cheek under that eye.
    const PointF along{(right.middle.x - left.middle.x) / apart, (right.middle.y - left.middle.y) / apart};
    const PointF down{-along.y, along.x};
    const PointF socket{left.innerEnd.x + 0.2 * apart * along.x, left.innerEnd.y + 0.2 * apart * along.y};
    const PointF cheek{left.middle.x + 0.75 * apart * down.x, left.middle.y + 0.75 * apart * down.y};
    const double ratio = luminanceAround(picture, socket) / luminanceAround(picture, cheek);
    // A face lit evenly from the viewer without shade of its own shows 0.98 here, this one about 0.75.
    EXPECT_LT(ratio, 0.85);
    EXPECT_GT(ratio, 0.5);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(plastiq.waitForExit(), 0);
}
