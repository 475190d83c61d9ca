/*
 * Builds and runs the view-options panel. onCreate makes the two fonts, lays out and creates the
 * controls, then fills the detail list and sets both trackbars from the model and the stored
 * gamma. The layout is computed twice on each pass, because the tick labels need the trackbar's
 * channel and thumb measured at its laid-out size. Painting brings the controls back in line with
 * the model and draws the counts. Commands and trackbar scrolls write to the model and redraw the
 * display window. The model is always reached through the display window, so create refuses a null
 * one.
 */
#include "plastiq/shell/MorvaneViewOpWin.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/PlacedControls.h"
#include "plastiq/layout/TrackbarMeasure.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/shell/MorvaneAboutDlg.h"
#include "plastiq/shell/MorvaneDispWin.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/shell/MorvaneTextureOverlayDlg.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "platform/win/ScopedSelection.h"
#include "platform/win/ScopedDc.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

namespace {

// Beyond WS_CHILD | WS_VISIBLE, which every placed control has.
constexpr DWORD buttonStyle = WS_GROUP | WS_TABSTOP;
// TBS_FIXEDLENGTH is needed for the TBM_SETTHUMBLENGTH sent in createControls to take effect.
constexpr DWORD trackbarStyle = buttonStyle | TBS_AUTOTICKS | TBS_FIXEDLENGTH;
constexpr DWORD comboStyle = WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD labelStyle = 0;
// Both trackbars carry their value times 100.
constexpr MorvaneTrackbarScale modulationScale{100.0, morvaneModulationMinimum, morvaneModulationMaximum};
// Example: a gamma of 1.8 sits at position 180, inside 150..250.
constexpr MorvaneTrackbarScale gammaScale{100.0, morvaneGammaMinimum, morvaneGammaMaximum};

std::wstring tickText(double value)
{
    wchar_t text[16];
    // The tick values used here, printed with one decimal, are a few characters long, well inside
    // 16.
    std::swprintf(text, 16, L"%.1f", value);
    return text;
}

// The controls in the order they are made (and in the Tab order), with their places; the tick
// labels take the small font.
std::vector<MorvanePlacedControl> panelControls(HINSTANCE instance, const MorvaneViewOpLayout& l)
{
    const auto text = [&](unsigned id) { return morvaneString(instance, id); };
    // Turns a layout box into the placement form that the placed-control helpers take.
    const auto at = [](const MorvaneBox& box) { return morvaneBoxAt(box.x, box.y, box.width, box.height); };
    const auto& mt = l.modulationTicks;
    const auto& gt = l.gammaTicks;
    return {
        {MorvaneViewOpWinC::helpId, WC_BUTTONW, buttonStyle, at(l.helpButton), text(MORVANE_STRING_VIEWPORT_HELP)},
        {MorvaneViewOpWinC::detailLabelId, WC_STATICW, labelStyle, at(l.detailLabel),
         text(MORVANE_STRING_DETAIL_TEXTURE)},
        {MorvaneViewOpWinC::detailComboId, WC_COMBOBOXW, comboStyle, at(l.detailCombo), L""},
        {MorvaneViewOpWinC::modulationLabelId, WC_STATICW, labelStyle, at(l.modulationLabel),
         text(MORVANE_STRING_DETAIL_MODULATION)},
        {MorvaneViewOpWinC::modulationId, TRACKBAR_CLASSW, trackbarStyle, at(l.modulationTrackbar), L""},
        {MorvaneViewOpWinC::modulationLowId, WC_STATICW, labelStyle, at(mt[0]), tickText(0.0), true},
        {MorvaneViewOpWinC::modulationHighId, WC_STATICW, labelStyle, at(mt[1]), tickText(1.5), true},
        {MorvaneViewOpWinC::overlayId, WC_BUTTONW, buttonStyle, at(l.overlayButton),
         text(MORVANE_STRING_TEXTURE_OVERLAY)},
        {MorvaneViewOpWinC::gammaLabelId, WC_STATICW, labelStyle, at(l.gammaLabel), text(MORVANE_STRING_GAMMA)},
        {MorvaneViewOpWinC::gammaId, TRACKBAR_CLASSW, trackbarStyle, at(l.gammaTrackbar), L""},
        {MorvaneViewOpWinC::gammaLowId, WC_STATICW, labelStyle, at(gt[0]), tickText(1.5), true},
        {MorvaneViewOpWinC::gammaMiddleId, WC_STATICW, labelStyle, at(gt[1]), tickText(2.0), true},
        {MorvaneViewOpWinC::gammaHighId, WC_STATICW, labelStyle, at(gt[2]), tickText(2.5), true},
        {MorvaneViewOpWinC::polysId, WC_BUTTONW, buttonStyle, at(l.polysButton), text(MORVANE_STRING_CHANGE_POLYS)},
    };
}

void setTrackbar(HWND trackbar, int minimum, int maximum, int tickStep, int position)
{
    // The range is set without a redraw; the position set last brings the thumb to its place.
    // Arrow keys move 1 and page keys move 10.
    SendMessageW(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
    SendMessageW(trackbar, TBM_SETLINESIZE, 0, 1);
    SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 10);
    // A tick step of 50 on 0..150 marks 0, 50, 100 and 150, matching the modulation tick labels at
    // the ends.
    SendMessageW(trackbar, TBM_SETTICFREQ, static_cast<WPARAM>(tickStep), 0);
    qanSetTrackbarPos(trackbar, position);
}

} // namespace

MorvaneViewOpWinC::~MorvaneViewOpWinC()
{
    // The controls die with the window; the fonts they use must outlive them.
    close();
}

bool MorvaneViewOpWinC::create(MorvaneDispWinC* display, HINSTANCE instance, HWND parent, int x, int y, int width,
                               int height)
{
    // model() dereferences display_, so a panel without a display window is never made.
    if (display == nullptr)
        return false;
    display_ = display;
    return registerAndCreate(instance, parent, x, y, width, height);
}

void MorvaneViewOpWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = nullptr;
    params.style = style;
    params.dwExStyle = exStyle;
}

QanCompSamC& MorvaneViewOpWinC::model() const
{
    return *display_->faceModel();
}

bool MorvaneViewOpWinC::onCreate(HWND window, CREATESTRUCTA*)
{
    hwnd = window;
    font_.reset(morvaneCreatePageFont(unit_));
    smallFont_.reset(morvaneCreatePageFont(smallHeight_));
    // The controls are created with these fonts, so failing to make either font returns false from
    // onCreate before any control exists.
    if (!font_ || !smallFont_)
        return false;
    helpText_ = morvaneString(hinstance, MORVANE_STRING_VIEWPORT_TEXT);
    helpCaption_ = morvaneString(hinstance, MORVANE_STRING_VIEWPORT_CAPTION);
    countsText_ = morvaneString(hinstance, MORVANE_STRING_COUNTS);
    if (!createControls(window, computeLayout(window)))
        return false;

    refreshDetailList();
    setTrackbar(control(modulationId), morvaneModulationMinimum, morvaneModulationMaximum, 50,
                modulationPosition(model().detailAmount()));
    // With no gamma stored the face keeps its model's own, and the thumb must show that one.
    float gamma = 0.0f;
    if (!morvaneReadTextureGamma(&gamma))
        gamma = model().textureGamma();
    // A tick step of 10 on 150..250 puts a tick at every tenth of gamma.
    setTrackbar(control(gammaId), morvaneGammaMinimum, morvaneGammaMaximum, 10, gammaPosition(gamma));
    return true;
}

void MorvaneViewOpWinC::onDestroy(HWND window)
{
    // Children are destroyed, and the fonts released, before the base class handles the
    // destruction.
    destroyControls();
    QanWinBasicC::onDestroy(window);
}

void MorvaneViewOpWinC::destroyControls()
{
    // Each pass takes whichever child is now first, until none is left.
    while (HWND child = GetWindow(hwnd, GW_CHILD))
        DestroyWindow(child);
    font_.reset();
    smallFont_.reset();
}

MorvaneViewOpLayout MorvaneViewOpWinC::computeLayout(HWND window) const
{
    RECT client;
    GetClientRect(window, &client);
    MorvaneViewOpMeasures measures{};
    measures.unit = unit_;
    measures.smallHeight = smallHeight_;
    measures.helpTextWidth =
        morvaneTextWidth(window, font_.get(), morvaneString(hinstance, MORVANE_STRING_VIEWPORT_HELP));
    measures.polysTextWidth =
        morvaneTextWidth(window, font_.get(), morvaneString(hinstance, MORVANE_STRING_CHANGE_POLYS));
    measures.tickLabelWidth = morvaneTextWidth(window, smallFont_.get(), tickText(0.0));

    // The end ticks are measured on the modulation trackbar, or on a stand-in of its size before it exists.
    const MorvaneBox& box = morvaneViewOpLayout(client.right, measures).modulationTrackbar;
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(modulationId), window, hinstance, WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                               box.width, box.height, morvaneThumbLength(box.height));
    measures.channelStart = parts.channel.left;
    measures.thumbHalf = (parts.thumb.right - parts.thumb.left) / 2;
    return morvaneViewOpLayout(client.right, measures);
}

bool MorvaneViewOpWinC::createControls(HWND window, const MorvaneViewOpLayout& layout)
{
    if (!morvaneCreatePlacedControls(window, hinstance, font_.get(), panelControls(hinstance, layout),
                                     smallFont_.get()))
        return false;
    const auto setThumb = [this](int id, const MorvaneBox& box) {
        SendMessageW(control(id), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(morvaneThumbLength(box.height)), 0);
    };
    setThumb(modulationId, layout.modulationTrackbar);
    setThumb(gammaId, layout.gammaTrackbar);
    countsBox_ = layout.countsText;
    return true;
}

void MorvaneViewOpWinC::moveControls(const MorvaneViewOpLayout& layout)
{
    morvaneMovePlacedControls(hwnd, panelControls(hinstance, layout));
    // countsBox_ follows the layout, so the next paint draws the counts in their new place.
    countsBox_ = layout.countsText;
}

void MorvaneViewOpWinC::onSize(HWND window, UINT type, int, int)
{
    // A minimized panel has no size to lay out, and before the help button exists there are no
    // controls to move.
    if (type == SIZE_MINIMIZED || control(helpId) == nullptr)
        return;
    moveControls(computeLayout(window));
    // The whole client area is erased so that counts drawn in the old box do not remain.
    InvalidateRect(window, nullptr, TRUE);
}

int MorvaneViewOpWinC::modulationPosition(double amount)
{
    return morvanePositionOfValue(amount, modulationScale);
}

int MorvaneViewOpWinC::gammaPosition(double gamma)
{
    return morvanePositionOfValue(gamma, gammaScale);
}

void MorvaneViewOpWinC::refreshDetailList()
{
    HWND combo = control(detailComboId);
    // The list is emptied first, so a refill never repeats names.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < model().detailTextureCount(); ++i) {
        std::wstring name;
        model().detailTextureName(i, name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(model().selectedDetailTexture()), 0);
}

void MorvaneViewOpWinC::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    drawCounts(paint.get());

    HWND combo = control(detailComboId);
    // The list is refilled only when the model's number of detail textures differs from the
    // list's.
    if (SendMessageW(combo, CB_GETCOUNT, 0, 0) != model().detailTextureCount())
        refreshDetailList();
    // Selection, modulation thumb and enabled states are set again on every paint, so model
    // changes made outside the panel show here.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(model().selectedDetailTexture()), 0);
    qanSetTrackbarPos(control(modulationId), modulationPosition(model().detailAmount()));
    enableControls();
}

// The counts in place of the two placeholders. At the narrowest panel one line is too short for
// them, so they wrap onto the lines below; a panel too small even for that leaves them out.
void MorvaneViewOpWinC::drawCounts(HDC dc)
{
    std::wstring text = countsText_;
    const auto replace = [&text](const wchar_t* placeholder, int value) {
        const size_t at = text.find(placeholder);
        // Four characters are replaced, the length of each placeholder. Only the first occurrence
        // is filled, and a missing placeholder is skipped.
        if (at != std::wstring::npos)
            text.replace(at, 4, std::to_wstring(value));
    };
    replace(L"????", model().polygonCount());
    replace(L"****", model().vertexCount());

    RECT client;
    GetClientRect(hwnd, &client);
    // The box runs down to the bottom of the client area, so wrapped lines have room below the
    // first.
    RECT box{countsBox_.x, countsBox_.y, countsBox_.x + countsBox_.width, client.bottom};
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    ScopedSelection selectFont(dc, font_.get());
    constexpr UINT format = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
    RECT needed = box;
    // DT_CALCRECT only measures the text into needed. Text that would spill past the box on the
    // right or the bottom is not drawn at all.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
    if (needed.right > box.right || needed.bottom > box.bottom)
        return;
    // A transparent background lets the panel's own background show between the letters.
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

void MorvaneViewOpWinC::enableControls()
{
    const bool textured = display_->isTextureOn();
    // The modulation controls need texturing on and a detail selection other than the first entry.
    const bool detail = textured && model().selectedDetailTexture() != 0;
    // The loop relies on the ids from the detail label to the last gamma tick being consecutive.
    // The help and polys buttons are outside the range and stay enabled.
    for (int id = detailLabelId; id <= gammaHighId; ++id) {
        const bool modulation = id >= modulationLabelId && id <= modulationHighId;
        EnableWindow(control(id), modulation ? detail : textured);
    }
}

void MorvaneViewOpWinC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case helpId:
        showHelp(window);
        return;
    case detailComboId:
        if (code == CBN_SELCHANGE) {
            const LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
            // CB_ERR means no entry is selected, and then the model is left as it is.
            if (selected == CB_ERR)
                return;
            model().selectDetailTexture(static_cast<int>(selected));
            // The display window is invalidated without erasing, so it repaints with the new
            // detail texture.
            InvalidateRect(display_->handle(), nullptr, FALSE);
            // Only the modulation controls are switched here; texturing cannot have changed with a
            // list choice.
            for (int modulation = modulationLabelId; modulation <= modulationHighId; ++modulation)
                EnableWindow(this->control(modulation), selected != 0);
        }
        return;
    case overlayId:
        chooseOverlays(window);
        return;
    case polysId:
        // The main window is the parent of the left pane, which is the panel's parent.
        SendMessageA(GetParent(GetParent(window)), WM_COMMAND, MORVANE_CMD_CHANGE_MODEL_PARTS, 0);
        return;
    default:
        QanWinBasicC::onCommand(window, id, control, code);
        return;
    }
}

void MorvaneViewOpWinC::showHelp(HWND window)
{
    MorvaneAboutModalDlgC help(helpCaption_, helpText_);
    help.doModal(hinstance, window);
}

void MorvaneViewOpWinC::chooseOverlays(HWND window)
{
    MorvaneTextureOverlayDlgC dialog;
    if (dialog.run(hinstance, window, model().availableOverlays(), model().activeOverlays()) != IDOK)
        return;
    std::vector<std::string> active;
    dialog.currentOverlays(active);
    model().setActiveOverlays(active);
    display_->redraw(false);
}

void MorvaneViewOpWinC::onHScroll(HWND window, HWND trackbar, int code, int position)
{
    const int id = GetDlgCtrlID(trackbar);
    // Scrolls from anything but the two panel trackbars go to the base class.
    if (trackbar == nullptr || (id != modulationId && id != gammaId)) {
        QanWinBasicC::onHScroll(window, trackbar, code, position);
        return;
    }
    const std::optional<int> reached = qanTrackbarScrollPosition(trackbar, code, position);
    // When the helper gives no position for this scroll code, the model is not touched.
    if (!reached)
        return;
    const float value =
        static_cast<float>(morvaneValueOfPosition(*reached, id == gammaId ? gammaScale : modulationScale));
    if (id == gammaId) {
        model().setTextureGamma(value);
        display_->redraw(false);
        // Only gamma is written to the settings, and onCreate reads it back next time; the detail
        // amount is not stored.
        morvaneWriteTextureGamma(value);
    } else {
        model().setDetailAmount(value);
        display_->redraw(false);
    }
}
