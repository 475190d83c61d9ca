/*
 * Shows the first wizard step: a wrapped guidance text control and, below it, the three bundled
 * example photographs with a caption over the front one and a shared caption over both profiles.
 * createControls makes the text and loads the pictures, layOut splits the width into three equal
 * columns and the height between text and pictures, and onPaint draws pictures and captions into
 * the rectangles that layOut stored.
 */
#include "plastiq/pages/MorvaneTabLikentoStep1.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

#include <algorithm>

namespace {

const wchar_t* const guidanceText = L"\r\nStep 1: Take your photographs.\r\n\r\n"
                                    L"A front photo is required.\r\n\r\n"
                                    L"A profile photo will improve the result.\r\n\r\n"
                                    L"Both profile photos will allow you to extract fine skin details from\r\n"
                                    L"both sides but will take longer.\r\n\r\n"
                                    L"IMPORTANT: read the photo guidelines:\r\n"
                                    L"https://www.morvane.example/likento/photo-guidelines\r\n";

constexpr WORD exampleIds[3] = {MORVANE_BITMAP_EXAMPLE_FRONT, MORVANE_BITMAP_EXAMPLE_LEFT,
                                MORVANE_BITMAP_EXAMPLE_RIGHT};

} // namespace

MorvaneTabLikentoStep1C::~MorvaneTabLikentoStep1C() = default;

bool MorvaneTabLikentoStep1C::createControls(HWND window)
{
    text_ = makeLinkText(window, guidanceText, 0);
    for (size_t i = 0; i < examples_.size(); ++i)
        examples_[i].reset(morvaneDibOf(morvaneBitmapResource(hinstance, exampleIds[i])));
    // Only the text control decides success; the example pictures are loaded without a check.
    return text_ != nullptr;
}

void MorvaneTabLikentoStep1C::onDestroy(HWND window)
{
    for (MorvaneDib& example : examples_)
        example.reset();
    text_ = nullptr;
    MorvaneLikentoStepPageC::onDestroy(window);
}

void MorvaneTabLikentoStep1C::layOut(HWND window, int width, int height)
{
    const int u = layoutUnit_;
    // Three equal columns with a unit between them; e.g. width 620 and u = 20 give s = 193, with
    // columns starting at 0, 213 and 426.
    const int s = (width - 2 * u) / 3;
    // Square boxes when the height holds two of them plus two units; otherwise half the height
    // less a unit, e.g. height 400 (under 426) gives 180.
    const int boxHeight = height < 2 * u + 2 * s ? height / 2 - u : s;
    // The text gets what is left after the boxes, the captions and the gaps; with the numbers
    // above, 400 - 180 - 50 - 10 - 30 - 40 = 90.
    const int most = height - boxHeight - 5 * u / 2 - u / 2 - 3 * u / 2 - 2 * u;
    // Held between 0 and most, so a small page cannot push the pictures below its bottom edge.
    const int textHeight = std::max(0, std::min(wrappedTextHeight(window, guidanceText, width), most));
    placeText(text_, guidanceText, 0, width, most);
    const int labelTop = 3 * u / 2 + textHeight;
    const int boxTop = labelTop + u / 2 + u;
    for (int i = 0; i < 3; ++i)
        boxes_[size_t(i)] = {i * (u + s), boxTop, i * (u + s) + s, boxTop + boxHeight};
    frontLabel_ = {boxes_[0].left, labelTop, boxes_[0].right, labelTop + u + u / 2};
    // One caption spans the two profile columns.
    profileLabel_ = {boxes_[1].left, labelTop, boxes_[2].right, labelTop + u + u / 2};
    InvalidateRect(window, nullptr, TRUE);
}

void MorvaneTabLikentoStep1C::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    for (size_t i = 0; i < boxes_.size(); ++i)
        drawFitted(dc, boxes_[i], examples_[i], GetSysColor(COLOR_BTNFACE));
    const ScopedSelection font(dc, font_.get());
    // Captions are drawn straight onto the page background.
    SetBkMode(dc, TRANSPARENT);
    const std::wstring front = morvaneString(hinstance, 122);
    DrawTextW(dc, front.c_str(), -1, &frontLabel_, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    DrawTextW(dc, L"Profile images (optional)", -1, &profileLabel_, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}
