#include "ScreenPictures.h"

#include "plastiq/image/QimBmpFile.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedSelection.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Wine paints a window into a copy in the process's memory and hands the copy to the screen
// only when the thread finds no message waiting; until then the screen shows an older picture,
// or part of a repaint. Looking for a message that is never sent hands the painting over
// without taking a message that the caller's own loop should see.
void handPaintingToScreen()
{
    MSG none;
    PeekMessageW(&none, nullptr, WM_USER - 1, WM_USER - 1, PM_NOREMOVE);
}

// Calls `visit` with the pixels at each place of two pictures; false when their sizes differ.
template <class Visit>
bool visitPixelPairs(const QimRgbaImage& a, const QimRgbaImage& b, Visit visit)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            visit(a.pixel(x, y), b.pixel(x, y));
    return true;
}

} // namespace

QimRgbaImage screenPictureOf(const RECT& onScreen)
{
    const int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
    if (width <= 0 || height <= 0)
        return QimRgbaImage();
    handPaintingToScreen();
    QimRgbaImage picture(width, height);
    const ScopedWindowDc screen = ScopedWindowDc::client(nullptr);
    const ScopedMemoryDc memory(screen.get());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ScopedBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const ScopedSelection selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), onScreen.left, onScreen.top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            picture.setPixel(x, y, {p[2], p[1], p[0], 255});
        }
    return picture;
}

QimRgbaImage settledPicture(const RECT& onScreen)
{
    QimRgbaImage last = screenPictureOf(onScreen);
    for (int attempt = 0; attempt < 30; ++attempt) {
        Sleep(150);
        QimRgbaImage now = screenPictureOf(onScreen);
        if (meanDifference(last, now).value_or(1.0) == 0.0)
            return now;
        last = now;
    }
    return last;
}

QimRgbaImage windowPicture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT place;
    GetWindowRect(window, &place);
    return screenPictureOf(place);
}

bool saveWindowPicture(HWND window, const std::string& path)
{
    const QimRgbaImage picture = windowPicture(window);
    return picture.width() > 0 && qimSaveBmp(path, picture);
}

double skinShare(const QimRgbaImage& picture, const RECT& area)
{
    int skin = 0, all = 0;
    for (int y = std::max(0, int(area.top)); y < std::min(picture.height(), int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(picture.width(), int(area.right)); ++x) {
            const QimRgba8& p = picture.pixel(x, y);
            ++all;
            if (p.r > 80 && p.r > p.g && p.g > p.b)
                ++skin;
        }
    return all > 0 ? double(skin) / all : 0.0;
}

std::optional<double> meanDifference(const QimRgbaImage& a, const QimRgbaImage& b)
{
    double sum = 0.0;
    if (!visitPixelPairs(a, b, [&](const QimRgba8& p, const QimRgba8& q) {
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }))
        return std::nullopt;
    const double count = 3.0 * a.width() * a.height();
    return count > 0 ? sum / count : 0.0;
}

std::optional<int> pixelsApart(const QimRgbaImage& a, const QimRgbaImage& b, int trace)
{
    int apart = 0;
    if (!visitPixelPairs(a, b, [&](const QimRgba8& p, const QimRgba8& q) {
            apart += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > trace ? 1 : 0;
        }))
        return std::nullopt;
    return apart;
}
