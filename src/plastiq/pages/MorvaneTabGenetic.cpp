/*
 * Shows a 3 x 3 grid of picture buttons, each a noisy variation of the present face, around an
 * unchanged centre; a randomness trackbar and edit box set how much noise is added. generate fills
 * every cell's coefficients, renders each one by briefly setting it on the model and capturing a
 * frame, then restores the original face. Pressing a cell pushes an undo step and makes that
 * cell's face the present one. setRandomness is the one place that keeps randomness_, the trackbar
 * and the edit box in step. cells_ owns the bitmaps, which are released after the buttons showing
 * them are destroyed.
 */
#include "plastiq/pages/MorvaneTabGenetic.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/pages/PagePictures.h"
#include "plastiq/pages/PageUndo.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/layout/ValueBoxWidth.h"
#include "plastiq/view/QanFrameCapture.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {

// Positions 0 to 100 with scale 100, which gives the range 0 to 1 below.
constexpr MorvaneTrackbarScale randomnessScale{100.0, 0, 100};
// A typed randomness is held to the trackbar's range; the box shows it with two decimals.
constexpr float randomnessLow = static_cast<float>(randomnessScale.minimum / randomnessScale.scale);
// maximum / scale is 100 / 100 = 1, and the low bound is 0 / 100 = 0.
constexpr float randomnessHigh = static_cast<float>(randomnessScale.maximum / randomnessScale.scale);
constexpr const char* randomnessFormat = "%.2f";
// The edit box reads at most this many characters.
constexpr int editTextLimit = 15;
// This string becomes labels_[0], the wrapped instruction at the top.
constexpr int instructionString = 98;

int wrappedTextHeight(HWND window, HFONT font, const std::wstring& text, int width)
{
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    const ScopedSelection font_(dc.get(), font);
    RECT box{0, 0, width, 0};
    // DT_CALCRECT keeps the width and returns only the wrapped height; the device context is
    // released on return.
    DrawTextW(dc.get(), text.c_str(), -1, &box, DT_WORDBREAK | DT_CALCRECT);
    return box.bottom - box.top;
}

} // namespace

MorvaneTabGeneticC::MorvaneTabGeneticC() : MorvanePlacedControlsPageC("MorvaneTabGenetic", false)
{}

MorvaneTabGeneticC::~MorvaneTabGeneticC()
{
    // Frees the pictures even if the page is destroyed without onDestroy.
    releasePictures();
}

QanCompSamC& MorvaneTabGeneticC::face() const
{
    return *view_->faceModel();
}

void MorvaneTabGeneticC::layoutControls(HWND window)
{
    const int u = layoutUnit_;
    RECT client;
    GetClientRect(window, &client);
    const int L = client.left;
    // The inner width leaves one unit of margin on each side.
    const int iw = client.right - client.left - 2 * u;
    placed_.clear();

    // Measured so the randomness label follows the instruction however many lines it wraps to.
    const int th = wrappedTextHeight(window, pageFont(), labels_[0], iw);
    placed_.push_back({1301, L"static", 0, morvaneBoxAt(L + u, client.top + u, iw, th), labels_[0]});
    const int labelTop = client.top + u + th + u;
    placed_.push_back({1302, L"static", 0, morvaneBoxAt(L + u, labelTop, 16 * u, u), labels_[1]});
    const int trackbarTop = labelTop + 3 * u / 2;
    placed_.push_back({randomnessTrackbarId, TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP,
                       morvaneBoxAt(L + u, trackbarTop, 16 * u, 2 * u), L""});

    // The marks 0 and 1 sit under the trackbar's ends.
    const std::wstring low = L"0";
    const std::wstring high = L"1";
    const int z = morvaneTextWidth(window, pageFont(), low);
    const int marksTop = trackbarTop + 2 * u + 1;
    // The "0" is inset 1.5 times its own width from the trackbar's left end; the "1" ends the same
    // distance before the right end, at L + 17u.
    placed_.push_back({1304, L"static", SS_CENTER, morvaneBoxAt(L + u + 3 * z / 2, marksTop, z, u), low});
    const int highWidth = morvaneTextWidth(window, pageFont(), high);
    placed_.push_back(
        {1305, L"static", SS_CENTER, morvaneBoxAt(L + 17 * u - 3 * z / 2 - highWidth, marksTop, highWidth, u), high});

    // Wide enough for the formatted values of the whole range in the page font.
    const int editWidth =
        morvaneValueBoxWidth(window, pageFont(), 4 * u, {randomnessFormat, randomnessLow, randomnessHigh});
    placed_.push_back({randomnessEditId, L"edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                       morvaneBoxAt(L + 17 * u, trackbarTop, editWidth, 3 * u / 2),
                       morvaneValueText(randomnessFormat, randomness_)});
    placed_.push_back({generateId, L"button", BS_PUSHBUTTON | WS_TABSTOP,
                       morvaneBoxAt(L + 17 * u + editWidth + u, trackbarTop, 5 * u, 3 * u / 2), labels_[2]});

    // The pictures: a 3 x 3 grid of buttons under the marks.
    const int gridTop = marksTop + u + 3 * u / 2;
    // The grid is at most 27 units wide less two unit gaps: u 10 and iw 400 give (270 - 20) / 3 =
    // 83.
    const int pw = (std::min(27 * u, iw) - 2 * u) / 3;
    const int ph = (client.bottom - marksTop - 6 * u) / 3;
    // Kept for pictureOfPresentFace, which fits each capture into a button of this size.
    pictureBox_ = SIZE{pw, ph};
    // Cell k lies in column k % 3 and row k / 3.
    for (int k = 0; k < cellCount; ++k)
        placed_.push_back({firstCellId + k, L"button", BS_PUSHBUTTON | BS_BITMAP | BS_CENTER | BS_VCENTER | WS_TABSTOP,
                           morvaneBoxAt(L + u + (k % 3) * (pw + u), gridTop + (k / 3) * (ph + u), pw, ph), L""});
}

bool MorvaneTabGeneticC::onCreate(HWND window, CREATESTRUCTA*)
{
    // Loaded first: layoutControls measures and places these texts.
    labels_ = {morvaneString(hinstance, instructionString), morvaneString(hinstance, 99),
               morvaneString(hinstance, 100)};
    if (!createPlacedControls(window))
        return false;

    HWND trackbar = control(randomnessTrackbarId);
    // Ticks every 10 positions give 11 marks; arrow keys move 1 and page keys move 10.
    SendMessageW(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(randomnessScale.minimum, randomnessScale.maximum));
    SendMessageW(trackbar, TBM_SETLINESIZE, 0, 1);
    SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 10);
    SendMessageW(trackbar, TBM_SETTICFREQ, 10, 0);
    SendMessageW(trackbar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(morvaneThumbLength(2 * layoutUnit_)), 0);
    // Writes the stored randomness into the new trackbar and edit box.
    setRandomness(randomness_);
    // Enter with a new randomness makes new variations at once.
    randomnessEdit_.attach(
        control(randomnessEditId), editTextLimit, [this](const std::string& text) { commitTyped(text); },
        [this](bool back) { return control(back ? randomnessTrackbarId : generateId); },
        [this](const std::string& text) {
            if (commitTyped(text))
                generate(hwnd);
        });

    // Every cell starts as the present face, but only the centre gets a picture until the first
    // generate.
    for (Cell& cell : cells_)
        face().getCoeffs(cell.face);
    cells_[centreCell].picture.reset(pictureOfPresentFace(window));
    showPicture(centreCell);
    forgetUndoTag(window);
    return true;
}

void MorvaneTabGeneticC::onDestroy(HWND window)
{
    forgetUndoTag(window);
    // The buttons go before the pictures they show.
    destroyPlacedControls(window);
    releasePictures();
    randomnessEdit_.detach();
    MorvanePlacedControlsPageC::onDestroy(window);
}

void MorvaneTabGeneticC::releasePictures()
{
    for (Cell& cell : cells_)
        cell.picture.reset();
}

HBITMAP MorvaneTabGeneticC::pictureOfPresentFace(HWND window) const
{
    // An empty capture or a zero-size fit gives a null bitmap, and the button then shows no
    // picture.
    const QimRgbaImage frame = qanCaptureFrame(*view_);
    if (frame.width() <= 0 || frame.height() <= 0)
        return nullptr;
    const SIZE fitted = morvaneFitPicture(frame.width(), frame.height(), pictureBox_.cx, pictureBox_.cy);
    if (fitted.cx <= 0 || fitted.cy <= 0)
        return nullptr;
    return morvaneDeviceBitmap(window, morvaneShrunkPicture(frame, fitted.cx, fitted.cy));
}

void MorvaneTabGeneticC::showPicture(int cell)
{
    HWND button = control(firstCellId + cell);
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(cells_[static_cast<size_t>(cell)].picture.get()));
    // Repaints the button at once, so each picture appears as it is rendered.
    UpdateWindow(button);
}

void MorvaneTabGeneticC::generate(HWND window)
{
    QanCompSamC& model = face();
    QanCoeffSet current;
    model.getCoeffs(current);
    // The centre shows the face the others vary, also after a choice made it the current face.
    for (int k = 0; k < cellCount; ++k) {
        QanCoeffSet& varied = cells_[static_cast<size_t>(k)].face;
        varied = current;
        // The centre keeps an exact copy; every other cell is the saved face plus noise of size
        // randomness_.
        if (k != centreCell)
            model.addNoise(randomness_, current, varied);
    }
    // Each picture is rendered into the back buffer only; the view on screen keeps the face.
    for (int k = 0; k < cellCount; ++k) {
        Cell& cell = cells_[static_cast<size_t>(k)];
        model.setCoeffs(cell.face);
        // The button lets go of the old picture before it is deleted.
        ScopedBitmap old = std::exchange(cell.picture, ScopedBitmap(pictureOfPresentFace(window)));
        showPicture(k);
    }
    // Puts the saved face back; otherwise the model would keep the last cell's face.
    model.setCoeffs(current);
}

void MorvaneTabGeneticC::choose(HWND window, int cell)
{
    // -1 marks a separate step, never merged with a trackbar's run.
    morvanePushUndo(window, -1, face());
    face().setCoeffs(cells_[static_cast<size_t>(cell)].face);
    view_->redraw(false);
}

void MorvaneTabGeneticC::onCommand(HWND window, int id, HWND control, int code)
{
    // Picture buttons are mapped back to cells by their offset from firstCellId.
    if (id == generateId)
        generate(window);
    else if (id >= firstCellId && id < firstCellId + cellCount)
        choose(window, id - firstCellId);
    else
        QanWinBasicC::onCommand(window, id, control, code);
}

void MorvaneTabGeneticC::setRandomness(float value)
{
    randomness_ = value;
    qanSetTrackbarPos(control(randomnessTrackbarId), morvanePositionOfValue(value, randomnessScale));
    SetWindowTextW(control(randomnessEditId), morvaneValueText(randomnessFormat, value).c_str());
}

void MorvaneTabGeneticC::onHScroll(HWND window, HWND trackbar, int code, int position)
{
    // Scrolls from any other control go to the base class.
    if (trackbar == nullptr || GetDlgCtrlID(trackbar) != randomnessTrackbarId) {
        QanWinBasicC::onHScroll(window, trackbar, code, position);
        return;
    }
    if (const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position))
        setRandomness(static_cast<float>(morvaneValueOfPosition(*moved, randomnessScale)));
}

bool MorvaneTabGeneticC::commitTyped(const std::string& text)
{
    // Held to the trackbar's range; what is not a finite number leaves the randomness as it was.
    const std::optional<float> typed = morvaneTypedValue(text, randomnessLow, randomnessHigh);
    // A value equal to the present one counts as unchanged, so Enter does not regenerate then.
    // Every path rewrites the edit box, which turns bad or out-of-range text back into the value
    // held.
    const bool changed = typed && *typed != randomness_;
    setRandomness(changed ? *typed : randomness_);
    return changed;
}
