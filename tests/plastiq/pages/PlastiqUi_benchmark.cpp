// From a change of the face to the new picture in the view, for every way a person changes it on
// the pages: a shape slider, a colour slider, the Generate page's gender and age sliders (their
// shape and colour trackbars move together, as the page starts), Generate itself, and a rotation
// step of the view dragged with the mouse, then the two sliders again on the last random face.
// Each change is timed from its message until the view has rendered and presented the new face;
// the table then says where the time went. A last table times the face's largest part sent in
// each OpenGL 1.1 form the view could use.
//
// With a folder as the first argument, the view's picture after each kind of change is written
// there (PPM), so that two builds can be compared picture for picture.

#include "PageHost.h"

#include "DrawingForms.h"
#include "MessagePump.h"
#include "ViewFrame.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/pages/GenerateControls.h"
#include "plastiq/pages/MorvaneTabGenerate.h"
#include "plastiq/util/QutRandom.h"

#include <GL/gl.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct ChangeKind {
    const char* name;
    int tab;
    int changes;
    // Makes change number `change` as the page's user does; the clock runs around it.
    std::function<void(int change)> act;
};

// Where one change's time went, in milliseconds. The synthesis phases, the drawing's arrays, the
// sending of the drawing calls and the finishing and showing of the frame are charged by the
// model's own phase clock while the change runs. The software renderer rasterises only when the
// frame is read back (in the frame phase), so rasterising and presenting are also timed apart by
// drawing the same picture again right after the change, in full and into a viewport of one
// pixel, and presenting it.
// The messages a change leaves queued (the slider's and the rows' paints, any repaint of the view)
// are handled after it and timed apart: a person's next change waits for them.
struct ChangeTimes {
    double total = 0;
    QanPhaseTimes phases;
    double rasterising = 0;
    double presenting = 0;
    double queued = 0;
    int paints = 0;
    bool viewDrawnAgain = false;
};

// The view's frame drawn once more and finished.
double timeDrawing(TestViewer& viewer)
{
    const Clock::time_point start = Clock::now();
    viewer.render(false);
    glFinish();
    return millisecondsSince(start);
}

// The same drawing into a viewport of one pixel, where nearly nothing is rasterised: the
// difference is the rasterising that the software renderer does on this machine's processors
// and a graphics card does for the user. Its vertex stage stays in both and is not separated.
double timeDrawingUnrasterised(TestViewer& viewer)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(viewport[0], viewport[1], 1, 1);
    const double unrasterised = timeDrawing(viewer);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return unrasterised;
}

// A frame drawn once more before timing, so that both timed drawings find the passes in the
// same state (a pass drawn from the same inputs a second time is kept for replaying).
void timeRasterisingAndPresenting(TestViewer& viewer, ChangeTimes& times)
{
    timeDrawing(viewer);
    const double drawing = timeDrawing(viewer);
    const Clock::time_point presented = Clock::now();
    viewer.presentFrame();
    GdiFlush();
    times.presenting = millisecondsSince(presented);
    times.rasterising = drawing - timeDrawingUnrasterised(viewer);
}

// Dispatches every message waiting in this thread's queue; returns how many were paints.
int pumpCountingPaints()
{
    int paints = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        paints += message.message == WM_PAINT;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return paints;
}

std::vector<ChangeTimes> measure(PageHost& host, const ChangeKind& kind)
{
    std::vector<ChangeTimes> all;
    for (int change = 0; change < kind.changes; ++change) {
        ChangeTimes times;
        qanPhaseTimesTake();
        const Clock::time_point start = Clock::now();
        kind.act(change);
        glFinish();
        times.total = millisecondsSince(start);
        times.phases = qanPhaseTimesTake();
        const Clock::time_point queued = Clock::now();
        times.paints = pumpCountingPaints();
        times.queued = millisecondsSince(queued);
        times.viewDrawnAgain = qanPhaseTimesTake().milliseconds[qanPhaseDrawing] > 0;
        qanPhaseClockEnable(false);
        timeRasterisingAndPresenting(host.viewer, times);
        qanPhaseClockEnable(true);
        all.push_back(times);
    }
    return all;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<ChangeTimes>& all, const std::function<double(const ChangeTimes&)>& field)
{
    double sum = 0;
    for (const ChangeTimes& times : all)
        sum += field(times);
    return sum / double(all.size());
}

// The phases of one change or of the mean change, as the table's columns.
static_assert(qanPhaseCount == 9, "the header names one column per phase");
struct PhaseColumns {
    double values[qanPhaseCount] = {};
    double rest = 0;
};

PhaseColumns columnsOf(const QanPhaseTimes& phases, double total)
{
    PhaseColumns columns;
    columns.rest = total;
    for (int p = 0; p < qanPhaseCount; ++p) {
        columns.values[p] = phases.milliseconds[p];
        columns.rest -= phases.milliseconds[p];
    }
    return columns;
}

void printColumns(const PhaseColumns& columns)
{
    for (double value : columns.values)
        std::printf(" %6.2f", value);
    std::printf(" %6.2f", columns.rest);
}

// The slowest changes of a kind, each with its own phases: a stall shows where it fell.
void printSlowest(const std::vector<ChangeTimes>& all, size_t count)
{
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + ptrdiff_t(count), order.end(),
                      [&all](size_t a, size_t b) { return all[a].total > all[b].total; });
    for (size_t i = 0; i < count; ++i) {
        const ChangeTimes& times = all[order[i]];
        std::printf("  slow change %3zu       %7.2f         |", order[i], times.total);
        printColumns(columnsOf(times.phases, times.total));
        std::printf("\n");
    }
}

void printKind(const ChangeKind& kind, const std::vector<ChangeTimes>& all)
{
    std::vector<double> totals;
    QanPhaseTimes meanPhases;
    for (const ChangeTimes& times : all) {
        totals.push_back(times.total);
        for (int p = 0; p < qanPhaseCount; ++p)
            meanPhases.milliseconds[p] += times.phases.milliseconds[p] / double(all.size());
    }
    const double rasterising = mean(all, [](const ChangeTimes& t) { return t.rasterising; });
    const double presenting = mean(all, [](const ChangeTimes& t) { return t.presenting; });
    const double total = mean(all, [](const ChangeTimes& t) { return t.total; });
    const double queued = mean(all, [](const ChangeTimes& t) { return t.queued; });
    const double paints = mean(all, [](const ChangeTimes& t) { return double(t.paints); });
    const long drawnAgain =
        std::count_if(all.begin(), all.end(), [](const ChangeTimes& t) { return t.viewDrawnAgain; });
    std::printf("%-20s %3d  %7.2f %7.2f |", kind.name, kind.changes, median(totals),
                *std::max_element(totals.begin(), totals.end()));
    printColumns(columnsOf(meanPhases, total));
    std::printf(" | %6.2f %6.2f | %6.2f %6.2f %6ld\n", rasterising, presenting, queued, paints, drawnAgain);
    printSlowest(all, 3);
}

void printHeader(const QanCompSamC& face)
{
    std::printf("plastiq_ui_bench: change to presented view, default model (%d vertices, %d polygons)\n",
                face.vertexCount(), face.polygonCount());
    std::printf("  median and worst of each kind, then the mean per change of where the time went (ms):\n");
    std::printf("  coeff = coefficient update, geom = geometry synthesis, normals, texture = texture synthesis,\n"
                "  mipmap = mip-maps and texture upload, arrays = building the drawing's arrays, send = sending\n"
                "  the drawing calls (with llvmpipe's vertex stage), frame = finishing the frame, reading it back\n"
                "  and showing it, page = the page's trackbars, labels and texts showing the new values, rest =\n"
                "  what no phase measures (the pressed button's own painting, the undo step); rast = llvmpipe\n"
                "  rasterising and present = presenting, both parts of frame, timed on the frame drawn again;\n"
                "  under each kind its three slowest changes with their own phases; queued = handling the\n"
                "  messages the change left queued, paints = the windows they painted (mean per change),\n"
                "  redrawn = changes after which they drew the view again\n");
    std::printf("%-20s %3s  %7s %7s | %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s | %6s %6s | %6s %6s %6s\n", "kind", "n",
                "median", "worst", "coeff", "geom", "normals", "texture", "mipmap", "arrays", "send", "frame", "page",
                "rest", "rast", "present", "queued", "paints", "redrawn");
}

void writePicture(TestViewer& viewer, const std::string& path)
{
    const QimRgbaImage image = viewFrame(viewer);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QimRgba8 p = image.pixel(x, y);
            const unsigned char rgb[3] = {p.r, p.g, p.b};
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
}

// Keys that move a trackbar to either end, alternately, so that every change is a whole range.
void pressEndOrHome(HWND trackbar, int change)
{
    const WPARAM key = change % 2 == 0 ? VK_END : VK_HOME;
    SendMessageW(trackbar, WM_KEYDOWN, key, 0);
    SendMessageW(trackbar, WM_KEYUP, key, 0);
}

HWND firstListTrackbar(MorvaneTabShapeTextC& page)
{
    return GetDlgItem(page.shownList().handle(), 1450);
}

HWND generateControl(PageHost& host, int id)
{
    return GetDlgItem(host.tabs.generatePage().handle(), id);
}

} // namespace

int main(int argc, char** argv)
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
    const std::string pictures = argc > 1 ? argv[1] : "";
    HWND view = host.viewer.handle();
    const auto moveShapeSlider = [&](int change) { pressEndOrHome(firstListTrackbar(host.tabs.shapePage()), change); };
    const auto moveColourSlider = [&](int change) {
        pressEndOrHome(firstListTrackbar(host.tabs.colourPage()), change);
    };
    const std::vector<ChangeKind> kinds = {
        {"shape slider", tabShape, 100, moveShapeSlider},
        {"colour slider", tabColour, 100, moveColourSlider},
        {"gender slider", tabGenerate, 100,
         [&](int change) { pressEndOrHome(generateControl(host, generateFirstTrackbarId), change); }},
        {"age slider", tabGenerate, 100,
         [&](int change) { pressEndOrHome(generateControl(host, generateFirstTrackbarId + 2), change); }},
        {"generate", tabGenerate, 50,
         [&](int) { SendMessageW(generateControl(host, MorvaneTabGenerateC::generateId), BM_CLICK, 0, 0); }},
        {"rotation step", tabGenerate, 100,
         [&](int change) {
             // A drag of eight pixels to the right and back with the left button held.
             const int x = change % 2 == 0 ? 208 : 200;
             SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 300));
         }},
        // Generate leaves a face whose every coefficient is set: sliders moved after it sum all modes.
        {"shape, random face", tabShape, 100, moveShapeSlider},
        {"colour, random face", tabColour, 100, moveColourSlider},
    };
    // The same random faces in every run, so that two builds' pictures can be compared.
    qutRandSeed(37);
    qanPhaseClockEnable(true);
    printHeader(face);
    for (const ChangeKind& kind : kinds) {
        host.selectTab(kind.tab);
        SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(200, 300));
        pumpMessages();
        const std::vector<ChangeTimes> all = measure(host, kind);
        printKind(kind, all);
        std::fflush(stdout);
        if (!pictures.empty())
            writePicture(host.viewer, pictures + "/" + std::string(kind.name) + ".ppm");
    }
    printDrawingForms(host.viewer, face);
    return 0;
}
