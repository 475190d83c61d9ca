// From a slider change to the repainted view: a shape slider of the default model is moved 100
// times through its trackbar, as the keyboard moves it, and each change is timed until the view
// has rendered and swapped the new face. Then what presenting a rendered frame in the view costs.

#include "PageHost.h"

#include "MessagePump.h"
#include "plastiq/face/CompSam.h"

#include <GL/gl.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The frame already rendered is shown again and again: on screens where the view presents through
// GDI this is the read-back and the copy into the window; elsewhere the buffer swap.
void timePresenting(TestViewer& view)
{
    using Clock = std::chrono::steady_clock;
    view.makeCurrent();
    view.render(false);
    glFinish();
    std::vector<double> milliseconds;
    for (int frame = 0; frame < 100; ++frame) {
        const auto start = Clock::now();
        view.presentFrame();
        GdiFlush();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    RECT client{};
    GetClientRect(view.handle(), &client);
    std::printf("plastiq_ui_bench: presenting a frame in a %ldx%ld view, 100 frames\n", client.right, client.bottom);
    std::printf("  median %.2f ms, worst %.2f ms\n", milliseconds[milliseconds.size() / 2], milliseconds.back());
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    QanViewGraphicsC graphics;
    QanCompSamC face;
    std::string reason;
    if (!loadDefaultFace(face, graphics, &reason)) {
        std::printf("plastiq_ui_bench: skipped, %s\n", reason.c_str());
        return 0;
    }
    PageHost host;
    if (!host.open(face, 16, 1100, 760, defaultModelInfo())) {
        std::printf("plastiq_ui_bench: the window could not be opened\n");
        return 1;
    }
    host.selectTab(tabShape);
    HWND trackbar = GetDlgItem(host.tabs.shapePage().shownList().handle(), 1450);

    using Clock = std::chrono::steady_clock;
    std::vector<double> milliseconds;
    for (int change = 0; change < 100; ++change) {
        // Alternate ends, so every change moves the face by the whole range.
        const WPARAM key = change % 2 == 0 ? VK_END : VK_HOME;
        const auto start = Clock::now();
        SendMessageW(trackbar, WM_KEYDOWN, key, 0);
        glFinish();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        SendMessageW(trackbar, WM_KEYUP, key, 0);
        pumpMessages();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("plastiq_ui_bench: slider change to repainted view, default model (%d vertices), 100 changes\n",
                face.vertexCount());
    std::printf("  median %.2f ms, worst %.2f ms\n", milliseconds[milliseconds.size() / 2], milliseconds.back());
    timePresenting(host.viewer);
    return 0;
}
