// The default face as the real program first shows it: under the view's default light, which falls from
// the viewer, the head's shape still reads.

#include "PlastiqProcess.h"
#include "ProgramWindows.h"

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

// The whites of the two eyes inside an area of a picture, left one first: bright pixels without colour,
// split into two groups at the widest gap across. Nothing unless both groups are there.
std::optional<std::array<PointF, 2>> eyeWhites(const QimRgbaImage& picture, const RECT& area)
{
    std::vector<POINT> white;
    for (int y = std::max(0, int(area.top)); y < std::min(picture.height(), int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(picture.width(), int(area.right)); ++x) {
            const QimRgba8& p = picture.pixel(x, y);
            const int lowest = std::min({p.r, p.g, p.b}), highest = std::max({p.r, p.g, p.b});
            if (lowest > 170 && highest - lowest < 30)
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
    const auto centre = [&white](size_t from, size_t to) {
        PointF c;
        for (size_t k = from; k < to; ++k) {
            c.x += white[k].x;
            c.y += white[k].y;
        }
        return PointF{c.x / double(to - from), c.y / double(to - from)};
    };
    return std::array<PointF, 2>{centre(0, split), centre(split, white.size())};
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
    const QimRgbaImage picture = screenPicture(window);
    EXPECT_TRUE(qimSaveBmp("default-face.bmp", picture));
    RECT view;
    GetClientRect(display, &view);
    MapWindowPoints(display, window, reinterpret_cast<POINT*>(&view), 2);

    const std::optional<std::array<PointF, 2>> eyes = eyeWhites(picture, view);
    ASSERT_TRUE(eyes.has_value());
    const PointF left = (*eyes)[0], right = (*eyes)[1];
    const double apart = std::hypot(right.x - left.x, right.y - left.y);
    ASSERT_GT(apart, 20.0);
    // Along the line through the eyes and down across it, in units of the eyes' distance: the socket
    // between the left eye and the root of the nose, the cheek under that eye.
    const PointF along{(right.x - left.x) / apart, (right.y - left.y) / apart}, down{-along.y, along.x};
    const PointF socket{left.x + 0.33 * apart * along.x, left.y + 0.33 * apart * along.y};
    const PointF cheek{left.x + 0.75 * apart * down.x, left.y + 0.75 * apart * down.y};
    const double ratio = luminanceAround(picture, socket) / luminanceAround(picture, cheek);
    // A face lit evenly from the viewer without shade of its own shows 0.98 here, this one 0.65.
    EXPECT_LT(ratio, 0.85);
    EXPECT_GT(ratio, 0.5);

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(plastiq.waitForExit(), 0);
}
