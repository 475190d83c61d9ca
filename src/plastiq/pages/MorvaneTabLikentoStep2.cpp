/*
 * Runs the second wizard step: three group boxes, one each for the frontal and the two profile
 * photographs, each with a bundled example picture, a thumbnail of the loaded photograph or a Not
 * Loaded box, and a Load and Cancel button pair. The photographs themselves live in the shared
 * MorvanePhotoSet set by setPhotoSet, which must be set before createControls; this page holds
 * only the thumbnails built from it. Load runs the open-file dialog and loadPhoto, Cancel runs
 * removePhoto, and both clear the slot's placed points and repaint only that photo box.
 */
#include "plastiq/pages/MorvaneTabLikentoStep2.h"

#include "common/LastError.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/util/QutMessageBox.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

#include <algorithm>

namespace {

constexpr WORD exampleIds[3] = {MORVANE_BITMAP_EXAMPLE_FRONT, MORVANE_BITMAP_EXAMPLE_LEFT,
                                MORVANE_BITMAP_EXAMPLE_RIGHT};
// String resource ids of the three group titles, frontal first, in slot order.
constexpr unsigned groupLabels[3] = {126, 127, 128};
// Thumbnails are kept small; the boxes are never larger than a third of the page.
constexpr int thumbnailSide = 512;

const wchar_t imageFilter[] = L"Image Files (*.bmp, *.jpg, *.tga, *.tif)\0*.bmp;*.jpg;*.tga;*.tif\0"
                              L"Windows Bitmap (*.bmp)\0*.bmp\0"
                              L"JPEG/JFIF (*.jpg)\0*.jpg\0"
                              L"Truevision Targa (*.tga)\0*.tga\0"
                              L"Tagged Image File Format (*.tif)\0*.tif\0";

// Shared by the three Load buttons and kept for the whole run.
int chosenFilter = 1;

// Why a file gave no photograph, in words for the user.
std::wstring loadFailureReason(const std::wstring& path)
{
    // A file that is not there is reported as such before any other cause.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return L"The file cannot be found.";
    std::string text;
    // Otherwise the text of the recorded error, converted char by char, is used and the error
    // cleared; if that gives nothing a general reason is shown.
    if (!lastErrorText(text)) {
        lastErrorClear();
        return std::wstring(text.begin(), text.end());
    }
    return L"The file is not a picture in a format the program reads, or it is damaged or too large.";
}

} // namespace

MorvaneTabLikentoStep2C::~MorvaneTabLikentoStep2C() = default;

bool MorvaneTabLikentoStep2C::createControls(HWND window)
{
    text_ = makeControl(window, L"edit", morvaneString(hinstance, 125), ES_MULTILINE | ES_READONLY, 0);
    if (text_ == nullptr)
        return false;
    const std::wstring load = morvaneString(hinstance, 130);
    const std::wstring cancel = morvaneString(hinstance, 131);
    notLoaded_ = morvaneString(hinstance, 129);
    for (size_t i = 0; i < 3; ++i) {
        groups_[i] = makeControl(window, L"button", morvaneString(hinstance, groupLabels[i]), BS_GROUPBOX, 0);
        // Buttons come in pairs per slot: slot 0 gets 1920 (Load) and 1921 (Cancel), slot 2 gets
        // 1924 and 1925.
        const int id = firstLoadId + 2 * int(i);
        if (groups_[i] == nullptr || makeControl(window, L"button", load, WS_TABSTOP, id) == nullptr ||
            makeControl(window, L"button", cancel, WS_TABSTOP, id + 1) == nullptr)
            return false;
        examples_[i].reset(morvaneDibOf(morvaneBitmapResource(hinstance, exampleIds[i])));
        // A photograph already in the set from an earlier visit shows at once.
        rebuildThumbnail(i);
    }
    return true;
}

void MorvaneTabLikentoStep2C::onDestroy(HWND window)
{
    for (size_t i = 0; i < 3; ++i) {
        examples_[i].reset();
        thumbnails_[i].reset();
    }
    text_ = nullptr;
    MorvaneLikentoStepPageC::onDestroy(window);
}

void MorvaneTabLikentoStep2C::layOut(HWND window, int width, int height)
{
    const int u = layoutUnit_;
    const std::wstring text = morvaneString(hinstance, 125);
    const int th = wrappedTextHeight(window, text, width);
    MoveWindow(text_, 0, 0, width, th, TRUE);
    // Three group boxes share the height left under the text, with a unit between them; e.g. u =
    // 20, height 700, text 100: g = 180.
    const int g = (height - th) / 3 - u;
    // Columns for example, photo and buttons; with width 640, p = 186.
    const int p = (width - 4 * u) / 3;
    // Picture height inside the group after its title and margins: 180 - 20 - 30 = 130.
    const int ph = g - u - 3 * u / 2;
    const int bw = std::min(5 * u, p);
    // Buttons stay 1.5 units high while three such heights fit; on a shorter group both share what
    // is left after the gap between them.
    const int bh = ph < 3 * (3 * u / 2) ? (ph - 3 * u / 2) / 2 : 3 * u / 2;
    // Centres the buttons in the third column; with the numbers above, 20 + 372 + 60 + 43 = 495.
    const int bx = u + 2 * p + 3 * u + (p - bw) / 2;
    for (size_t i = 0; i < 3; ++i) {
        const int top = th + u + int(i) * (g + u);
        MoveWindow(groups_[i], 0, top, width, g, TRUE);
        const int y = top + 3 * u / 2;
        exampleBoxes_[i] = {u, y, u + p, y + ph};
        photoBoxes_[i] = {u + p + 3 * u / 2, y, u + p + 3 * u / 2 + p, y + ph};
        // Centres the pair and its gap vertically; 130 - 90 leaves 20 above the pair.
        const int pairTop = y + (ph - (2 * bh + 3 * u / 2)) / 2;
        const int id = firstLoadId + 2 * int(i);
        MoveWindow(GetDlgItem(window, id), bx, pairTop, bw, bh, TRUE);
        MoveWindow(GetDlgItem(window, id + 1), bx, pairTop + bh + 3 * u / 2, bw, bh, TRUE);
        // Above its group box, which would otherwise paint over it.
        SetWindowPos(GetDlgItem(window, id), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(GetDlgItem(window, id + 1), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void MorvaneTabLikentoStep2C::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    const ScopedSelection font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < 3; ++i) {
        drawFitted(dc, exampleBoxes_[i], examples_[i], GetSysColor(COLOR_BTNFACE));
        // A loaded photograph is drawn fitted in its box; an empty slot gets a white box with the
        // not-loaded text.
        if (!thumbnails_[i].empty()) {
            drawFitted(dc, photoBoxes_[i], thumbnails_[i], GetSysColor(COLOR_BTNFACE));
            continue;
        }
        FillRect(dc, &photoBoxes_[i], static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT lines = photoBoxes_[i];
        // Room for about two lines of text, which is centred vertically in the box.
        const int lineHeight = 2 * layoutUnit_ + 4;
        lines.top += (lines.bottom - lines.top - lineHeight) / 2;
        DrawTextW(dc, notLoaded_.c_str(), -1, &lines, DT_CENTER | DT_NOPREFIX);
    }
}

void MorvaneTabLikentoStep2C::onCommand(HWND window, int id, HWND, int code)
{
    // Only clicks on the six Load and Cancel buttons are handled.
    if (code != BN_CLICKED || id < firstLoadId || id > firstLoadId + 5)
        return;
    // E.g. id 1923 is offset 3: slot 1, and odd, so the Cancel of the first profile.
    const size_t slot = size_t(id - firstLoadId) / 2;
    if ((id - firstLoadId) % 2 == 1) {
        removePhoto(window, slot);
        return;
    }
    const std::wstring path = getOpenFileNameW(window, imageFilter, &chosenFilter);
    // A cancelled dialog returns an empty path and loads nothing.
    if (!path.empty())
        loadPhoto(window, slot, path);
}

bool MorvaneTabLikentoStep2C::loadPhoto(HWND window, size_t slot, const std::wstring& path)
{
    QimRgbaImage image;
    // Cleared first so the reason shown can only come from this load.
    lastErrorClear();
    // An image with no width or height counts as a failed load as well.
    if (!qimLoadImageAny(path, image) || image.width() <= 0 || image.height() <= 0) {
        const std::wstring text = L"Unable to load image!\n\n" + loadFailureReason(path);
        lastErrorClear();
        qutMessageBoxW(window, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // The set is changed only after a good load, so a failure keeps the previous photograph.
    photos_->photos[slot] = image;
    // Points placed on another photograph mean nothing on this one.
    photos_->points[slot].clear();
    rebuildThumbnail(slot);
    InvalidateRect(window, &photoBoxes_[slot], TRUE);
    return true;
}

void MorvaneTabLikentoStep2C::removePhoto(HWND window, size_t slot)
{
    // An empty slot is left untouched and not repainted.
    if (!photos_->isLoaded(slot))
        return;
    photos_->photos[slot] = QimRgbaImage{};
    photos_->points[slot].clear();
    thumbnails_[slot].reset();
    InvalidateRect(window, &photoBoxes_[slot], TRUE);
}

void MorvaneTabLikentoStep2C::rebuildThumbnail(size_t slot)
{
    // An empty slot gets no thumbnail, which onPaint takes as not loaded.
    thumbnails_[slot].reset(photos_->isLoaded(slot) ? morvaneDibOf(photos_->photos[slot], thumbnailSide) : nullptr);
}
