/*
 * Builds and runs the light-source panel: a tab control with one sub-tab per light, over which a
 * check box, two angle boxes in a group, and a brightness trackbar with its own box are laid out.
 * layoutControls fills placed_ with each control's place, and onCreate and onSize create or move
 * the controls from it. Each change (click, scroll, typed value) is written at once into the view
 * for the light of selected_, then refresh or refreshEdit reads the values back from the view. The
 * edit boxes reach commitTyped through the callbacks that attachEdits hands to MorvaneNumberEditC,
 * which also chain the Tab order.
 */
#include "plastiq/pages/MorvaneTabLightSrc.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/layout/ValueBoxWidth.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cwchar>
#include <optional>

namespace {

constexpr int positionGroupId = 1341;
constexpr int azimuthLabelId = 1342;
constexpr int elevationLabelId = 1344;
constexpr int brightnessLabelId = 1346;
constexpr int lowMarkId = 1348;
constexpr int highMarkId = 1349;
constexpr int editTextLimit = 24;

// Every box shows its value with two decimals.
constexpr const char* valueFormat = "%.2f";

// Brightness 0 to 1 on a trackbar of 0 to 100.
constexpr MorvaneTrackbarScale brightnessScale{100.0, 0, 100};

// Typed values are held to these ranges: a level beyond 1 saturates the face, and angles beyond
// a half turn (azimuth) or a quarter turn (elevation) name a direction that a smaller angle names too.
struct TypedRange {
    float low;
    float high;
};
// Indexed by Typed, in the same order as typedEditIds, so typedRanges[typedElevation] bounds the
// elevation box.
constexpr TypedRange typedRanges[] = {{-180.0f, 180.0f}, {-90.0f, 90.0f}, {0.0f, 1.0f}};
constexpr int typedEditIds[] = {MorvaneTabLightSrcC::azimuthEditId, MorvaneTabLightSrcC::elevationEditId,
                                MorvaneTabLightSrcC::brightnessEditId};

// String resources of the labels, in the order of the labels array.
constexpr unsigned labelStrings[] = {83, 84, 85, 86, 87, 88};
// Indexes into labels_ and labelStrings; they must stay in the order of the built-in texts in the
// constructor.
enum Label { lightSource, enable, position, azimuth, elevation, brightness };

} // namespace

MorvaneTabLightSrcC::MorvaneTabLightSrcC() : QanWinViewPageT("MorvaneTabLightSrc")
{
    // Fallback texts, kept where onCreate finds no string resource or an empty one.
    const wchar_t* builtIn[] = {L"Light Source", L"Enable",    L"Lighting Position",
                                L"Azimuth",      L"Elevation", L"Brightness"};
    std::copy(std::begin(builtIn), std::end(builtIn), std::begin(labels_));
}

LRESULT MorvaneTabLightSrcC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A themed tab control draws its page in the window colour: the labels, check box, group box
    // and trackbar lying on it take that colour too instead of the button face.
    const bool controlColour = message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN;
    // Every other message, and these colour messages when no theme is active, go to the tab
    // control's own handling.
    if (!controlColour || !IsAppThemed())
        return QanWinTabControlC::windowProc(window, message, wParam, lParam);
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
    // A system colour brush, so nothing here frees it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

void MorvaneTabLightSrcC::layoutControls(HWND window)
{
    // Every size on the page is a multiple or fraction of this unit; with u = 20 the check box is
    // 20 high and the group 70 high.
    const int u = layoutUnit_;
    const RECT R = displayArea(window);
    const auto textWidth = [&](const std::wstring& text) { return morvaneTextWidth(window, panelFont_.get(), text); };
    // Each box three units wide, or wider where the ends of its range need it.
    const auto editWidth = [&](Typed which) {
        const TypedRange& range = typedRanges[which];
        return morvaneValueBoxWidth(window, panelFont_.get(), 3 * u, {valueFormat, range.low, range.high});
    };
    // The list is rebuilt from scratch on each call, so onSize can move the existing controls to
    // the new places by id.
    placed_.clear();

    // The extra 20 pixels leave room for the check box square beside its text.
    const int enableWidth = textWidth(labels_[enable]) + 20;
    placed_.push_back({enableId, L"button", BS_CHECKBOX | WS_GROUP | WS_TABSTOP,
                       morvaneBoxAt(R.left + u / 2, R.top + u, enableWidth, u), labels_[enable]});

    // The direction: both angles side by side in one group.
    const int groupX = R.left + u / 2 + enableWidth + u;
    const int groupTop = R.top + u / 2;
    const int azimuthWidth = textWidth(labels_[azimuth]);
    const int elevationWidth = textWidth(labels_[elevation]);
    const int azimuthEditWidth = editWidth(typedAzimuth);
    const int elevationEditWidth = editWidth(typedElevation);
    // 15 pixels of margin inside the group on each side, half a unit between each label and its
    // box and a whole unit between the two pairs; e.g. u = 20, labels 50 and 60, boxes 60 each:
    // 15+50+10+60+20+60+10+60+15 = 300.
    const int groupWidth =
        15 + azimuthWidth + u / 2 + azimuthEditWidth + u + elevationWidth + u / 2 + elevationEditWidth + 15;
    placed_.push_back({positionGroupId, L"button", BS_GROUPBOX | WS_GROUP,
                       morvaneBoxAt(groupX, groupTop, groupWidth, 7 * u / 2), labels_[position]});
    const int rowTop = groupTop + 3 * u / 2;
    // Edit boxes are 1.5 units high against 1-unit labels, so raising them by a quarter unit
    // centres the label on the box.
    const int editTop = rowTop - u / 4;
    int x = groupX + 15;
    placed_.push_back({azimuthLabelId, L"static", 0, morvaneBoxAt(x, rowTop, azimuthWidth, u), labels_[azimuth]});
    x += azimuthWidth + u / 2;
    placed_.push_back({azimuthEditId, L"edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                       morvaneBoxAt(x, editTop, azimuthEditWidth, 3 * u / 2), L""});
    x += azimuthEditWidth + u;
    placed_.push_back({elevationLabelId, L"static", 0, morvaneBoxAt(x, rowTop, elevationWidth, u), labels_[elevation]});
    x += elevationWidth + u / 2;
    placed_.push_back({elevationEditId, L"edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                       morvaneBoxAt(x, editTop, elevationEditWidth, 3 * u / 2), L""});

    // The brightness row under the group fills the width up to its edit box.
    const int brightnessTop = groupTop + 7 * u / 2 + u / 2;
    const int labelWidth = textWidth(labels_[brightness]);
    const int labelX = R.left + u / 2;
    placed_.push_back({brightnessLabelId, L"static", 0, morvaneBoxAt(labelX, brightnessTop + u / 4, labelWidth, u),
                       labels_[brightness]});
    const int trackbarX = labelX + labelWidth + u / 3;
    const int brightnessEditWidth = editWidth(typedBrightness);
    // Takes what is left of the display width after the box and two half-unit gaps, but never less
    // than four units, so on a narrow page the box can run past the right edge.
    const int trackbarWidth =
        std::max(static_cast<int>(R.right) - u / 2 - brightnessEditWidth - u / 2 - trackbarX, 4 * u);
    const int trackbarHeight = 3 * u / 2;
    placed_.push_back({brightnessId, TRACKBAR_CLASSW,
                       TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_GROUP | WS_TABSTOP,
                       morvaneBoxAt(trackbarX, brightnessTop, trackbarWidth, trackbarHeight), L""});
    placed_.push_back({brightnessEditId, L"edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                       morvaneBoxAt(trackbarX + trackbarWidth + u / 2, brightnessTop, brightnessEditWidth, 3 * u / 2),
                       L""});
    // Measures where the thumb's travel begins and ends for this size and style, so the 0.0 and
    // 1.0 marks can be centred under the first and last tick.
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(brightnessId), window, hinstance, WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                               trackbarWidth, trackbarHeight, morvaneThumbLength(trackbarHeight));
    const int markWidth = textWidth(L"0.0");
    const int markTop = brightnessTop + trackbarHeight;
    placed_.push_back(
        {lowMarkId, L"static", SS_CENTER,
         morvaneBoxAt(morvaneTickLabelX(trackbarX, trackbarWidth, parts, markWidth, 0, 1), markTop, markWidth, u),
         L"0.0"});
    placed_.push_back(
        {highMarkId, L"static", SS_CENTER,
         morvaneBoxAt(morvaneTickLabelX(trackbarX, trackbarWidth, parts, markWidth, 1, 1), markTop, markWidth, u),
         L"1.0"});
}

bool MorvaneTabLightSrcC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    // The font size follows the layout unit; without a font the page is not created, and onSize
    // relies on this to skip layout.
    panelFont_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!panelFont_)
        return false;
    hwnd = window;
    // A string resource that loads replaces the built-in label of the same index; an empty one
    // leaves it.
    for (size_t i = 0; i < std::size(labelStrings); ++i) {
        const std::wstring loaded = morvaneString(hinstance, labelStrings[i]);
        if (!loaded.empty())
            labels_[i] = loaded;
    }
    SendMessageW(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(panelFont_.get()), TRUE);
    // Sub-tabs read as the light-source label followed by 1, 2 and 3; any failed insert fails
    // creation.
    for (int light = 1; light <= 3; ++light) {
        wchar_t label[128];
        std::swprintf(label, std::size(label), L"%ls %d", labels_[lightSource].c_str(), light);
        if (appendTab(label) == -1)
            return false;
    }
    // selected_ counts from 0 while the tab captions count from 1.
    selected_ = 0;
    setCurSel(0);
    // The controls need their places before they can be created.
    layoutControls(window);
    if (!morvaneCreatePlacedControls(window, hinstance, panelFont_.get(), placed_))
        return false;
    // The controls lie over the tab control: below them it would take their clicks.
    SetWindowPos(tabHwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND trackbar = control(brightnessId);
    // Positions 0 to 100 span the brightness scale; a line step of 1 is 0.01 and a page step of 10
    // is 0.1.
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(brightnessScale.minimum, brightnessScale.maximum));
    SendMessageW(trackbar, TBM_SETLINESIZE, 0, 1);
    SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 10);
    // A tick every 10 positions gives 11 ticks, one per tenth of brightness.
    SendMessageW(trackbar, TBM_SETTICFREQ, 10, 0);
    // The same thumb length as layoutControls measured with, as the trackbar is 3u/2 high there.
    SendMessageW(trackbar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(morvaneThumbLength(3 * layoutUnit_ / 2)), 0);
    // The boxes must exist before they are attached, and attached before refresh writes their
    // text.
    attachEdits();
    refresh();
    return true;
}

// Each attach hands its box a text limit, a commit callback, and a callback that names the window
// to focus on Tab (back false) or Shift+Tab (back true).
void MorvaneTabLightSrcC::attachEdits()
{
    // Tab and Shift+Tab from each box: azimuth -> elevation -> brightness trackbar -> (its box)
    // -> on to the View page's presets.
    edits_[typedAzimuth].attach(
        control(azimuthEditId), editTextLimit, [this](const std::string& text) { commitTyped(typedAzimuth, text); },
        [this](bool back) { return control(back ? enableId : elevationEditId); });
    edits_[typedElevation].attach(
        control(elevationEditId), editTextLimit, [this](const std::string& text) { commitTyped(typedElevation, text); },
        [this](bool back) { return control(back ? azimuthEditId : brightnessId); });
    edits_[typedBrightness].attach(
        control(brightnessEditId), editTextLimit,
        [this](const std::string& text) { commitTyped(typedBrightness, text); },
        [this](bool back) -> HWND {
            // Back from the brightness box returns to its trackbar.
            if (back)
                return control(brightnessId);
            // Going on leaves this panel, so the parent moves the focus itself and no window is
            // returned here.
            SendMessageW(GetParent(hwnd), msgTabPastPanel, 0, 0);
            return nullptr;
        });
}

void MorvaneTabLightSrcC::onDestroy(HWND window)
{
    // Detached first, while the edit windows still exist.
    for (MorvaneNumberEditC& edit : edits_)
        edit.detach();
    morvaneDestroyPlacedControls(window, placed_);
    panelFont_.reset();
    QanWinTabControlC::onDestroy(window);
}

LRESULT MorvaneTabLightSrcC::onSelChange(HWND, WPARAM, NMHDR*)
{
    // A selection outside the three lights keeps the previous one, and the panel is shown again
    // either way.
    const int selection = static_cast<int>(SendMessageW(tabHwnd, TCM_GETCURSEL, 0, 0));
    if (selection >= 0 && selection < 3)
        selected_ = static_cast<unsigned>(selection);
    refresh();
    return 0;
}

void MorvaneTabLightSrcC::onSize(HWND window, UINT type, int cx, int cy)
{
    // A minimized window has no area to lay out in.
    if (type == SIZE_MINIMIZED)
        return;
    QanWinTabControlC::onSize(window, type, cx, cy);
    // Before onCreate has made the font there are no controls to move and no font to measure text
    // with.
    if (!panelFont_)
        return;
    layoutControls(window);
    morvaneMovePlacedControls(window, placed_);
}

void MorvaneTabLightSrcC::refreshEdit(Typed which)
{
    // All three are read and only the one asked for is written, as two-decimal text.
    const float values[] = {view_->lightAzimuth(selected_), view_->lightElevation(selected_),
                            view_->lightLevel(selected_)};
    SetWindowTextW(control(typedEditIds[which]), morvaneValueText(valueFormat, values[which]).c_str());
}

void MorvaneTabLightSrcC::refresh()
{
    // Returns early before onCreate has set hwnd or before the view is attached.
    if (hwnd == nullptr || view_ == nullptr)
        return;
    const bool on = view_->lightsEnabled[selected_];
    SendMessageW(control(enableId), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    // A box being typed into keeps its text while the page repaints around it.
    HWND focus = GetFocus();
    // The box with the focus is skipped, so refresh during typing does not overwrite what the user
    // has begun.
    for (int which = 0; which < typedCount; ++which)
        if (control(typedEditIds[which]) != focus)
            refreshEdit(static_cast<Typed>(which));
    qanSetTrackbarPos(control(brightnessId), morvanePositionOfValue(view_->lightLevel(selected_), brightnessScale));
    // With the light off every control but its switch is greyed, so it can still be turned back
    // on.
    for (const MorvanePlacedControl& item : placed_)
        if (item.id != enableId)
            EnableWindow(control(item.id), on);
}

void MorvaneTabLightSrcC::lightChanged()
{
    refresh();
    // The view's window is repainted to show the change, without erasing its background.
    InvalidateRect(view_->handle(), nullptr, FALSE);
}

void MorvaneTabLightSrcC::onCommand(HWND window, int id, HWND control, int code)
{
    // Only the check box is handled here; other commands go to the tab control.
    if (id != enableId) {
        QanWinTabControlC::onCommand(window, id, control, code);
        return;
    }
    // Toggles rather than reads the check state, as the switch is a plain check box that does not
    // check itself.
    view_->setLightEnabled(selected_, !view_->lightsEnabled[selected_]);
    lightChanged();
}

void MorvaneTabLightSrcC::onHScroll(HWND window, HWND trackbar, int code, int position)
{
    // Scrolls from any other trackbar, or from a window scroll bar (no trackbar), go to the base
    // class.
    if (trackbar == nullptr || trackbar != control(brightnessId)) {
        QanWinTabControlC::onHScroll(window, trackbar, code, position);
        return;
    }
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    if (!moved)
        return;
    // E.g. position 45 gives brightness 0.45 on the 0 to 100 scale.
    view_->setLightLevel(selected_, static_cast<float>(morvaneValueOfPosition(*moved, brightnessScale)));
    // Only the brightness box is updated, not the whole panel; the level takes effect by
    // repainting alone, with no applyLights call.
    refreshEdit(typedBrightness);
    InvalidateRect(view_->handle(), nullptr, FALSE);
}

void MorvaneTabLightSrcC::commitTyped(Typed which, const std::string& text)
{
    // A commit arriving before onCreate has set hwnd is dropped.
    if (hwnd == nullptr)
        return;
    const TypedRange& range = typedRanges[which];
    const std::optional<float> typed = morvaneTypedValue(text, range.low, range.high);
    // Text that is no usable number gives the value shown before back.
    if (!typed) {
        refreshEdit(which);
        return;
    }
    switch (which) {
    case typedAzimuth:
        // An unchanged angle skips the setter and applyLights, but the box is still rewritten
        // below.
        if (*typed == view_->lightAzimuth(selected_))
            break;
        // A new direction is written and then applied with applyLights; a new level needs only the
        // repaint in lightChanged.
        view_->setLightAzimuth(selected_, *typed);
        view_->applyLights();
        break;
    case typedElevation:
        if (*typed == view_->lightElevation(selected_))
            break;
        view_->setLightElevation(selected_, *typed);
        view_->applyLights();
        break;
    default:
        if (*typed != view_->lightLevel(selected_))
            view_->setLightLevel(selected_, *typed);
        break;
    }
    // Rewrites the box in two-decimal form, so typing 45 leaves 45.00 showing.
    refreshEdit(which);
    lightChanged();
}
