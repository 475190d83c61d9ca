/*
 * Lays out, creates and drives the View page, whose controls all write into the 3D view held in
 * view_. onCreate fills labels_ from string resources, falling back to built-in text, before it
 * creates the placed controls. This order matters because the layout measures those label texts to
 * size each box. setUpControls then sets the trackbar ranges, attaches the ambient edit box and
 * creates the light panel as a child window in lightPanelBox_. Each command or scroll changes the
 * view and redraws or repaints it, and refreshControls then reads the view back, so the controls
 * always show what the view holds.
 */
#include "plastiq/pages/MorvaneTabView.h"

#include "plastiq/pages/MorvanePhotoFile.h"
#include "plastiq/pages/PhotoTransparency.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/layout/ValueBoxWidth.h"
#include "plastiq/util/QutMessageBox.h"
#include "plastiq/util/QutStrings.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace {

// These ids fill the gaps between the public ids in the header, so each run of ids stays
// contiguous. isPhotoControl and CheckRadioButton both depend on those contiguous runs.
constexpr int titleId = 1300;
constexpr int shadingGroupId = 1301;
constexpr int textureGroupId = 1305;
constexpr int rotationGroupId = 1310;
constexpr int photoModeGroupId = 1314;
constexpr int photoGroupId = 1317;
constexpr int opacityLabelId = 1319;
constexpr int firstOpacityMarkId = 1321;
constexpr int lightingGroupId = 1324;
constexpr int ambientLabelId = 1325;
constexpr int firstAmbientMarkId = 1327;
// onCommand handles exactly firstPresetId to firstPresetId + 2, so this count and those cases must
// agree.
constexpr int presetCount = 3;
constexpr int editTextLimit = 24;

// The ambient level, 0 to 1, on a trackbar of 0 to 100; the photograph's transparency likewise.
constexpr MorvaneTrackbarScale unitScale{100.0, 0, 100};
// A typed ambient level is held to the trackbar's range: beyond 1 the face saturates.
constexpr float ambientLow = 0.0f;
// A typed ambient level is checked against this pair, and the edit box is sized to fit both ends
// when they are written with ambientFormat.
constexpr float ambientHigh = 1.0f;
constexpr const char* ambientFormat = "%.2f";

// Links a control id to its text. The resource string is used when it loads non-empty; otherwise
// builtIn is used.
struct LabelSource {
    int id;
    unsigned stringId; // 0: the built-in text only
    const wchar_t* builtIn;
};
// The firstPresetId entry holds only a stem. layoutLightingGroup appends " 1", " 2" and " 3" to it
// for the three preset buttons.
constexpr LabelSource labelSources[] = {
    {titleId, 64, L"Viewing Options"},
    {shadingGroupId, 76, L"Diffuse Shading Mode"},
    {MorvaneTabViewC::gouraudId, 78, L"Gouraud"},
    {MorvaneTabViewC::phongId, 77, L"Phong"},
    {MorvaneTabViewC::flatId, 67, L"Flat"},
    {textureGroupId, 68, L"Texture Mode"},
    {MorvaneTabViewC::textureOffId, 69, L"Off"},
    {MorvaneTabViewC::textureOnId, 70, L"On"},
    {MorvaneTabViewC::wireframeId, 71, L"Wireframe"},
    {MorvaneTabViewC::shinyId, 72, L"Shiny"},
    {rotationGroupId, 158, L"Object Rotation"},
    {MorvaneTabViewC::panTiltId, 159, L"Pan/Tilt"},
    {MorvaneTabViewC::threeDofId, 160, L"3 DOF"},
    {MorvaneTabViewC::backgroundColourId, 80, L"Background Colour"},
    {photoModeGroupId, 0, L"Background Photo Mode"},
    {MorvaneTabViewC::overlayId, 0, L"Overlay"},
    {MorvaneTabViewC::underlayId, 0, L"Underlay"},
    {photoGroupId, 0, L"Background Photo"},
    {opacityLabelId, 164, L"Transparency"},
    {lightingGroupId, 81, L"Lighting Options"},
    {ambientLabelId, 82, L"Ambient Brightness"},
    {MorvaneTabViewC::firstPresetId, 89, L"PreSet"},
};
// The photograph button's two labels, under ids of their own in the label table.
constexpr int loadPhotoLabel = -1;
// These keys are negative, so they can never clash with a control id in labels_.
constexpr int clearPhotoLabel = -2;

constexpr DWORD radioStyle = BS_AUTORADIOBUTTON;
// BS_CHECKBOX does not toggle itself. onCommand flips the view's flag, and refreshControls then
// sets the check mark from the view.
constexpr DWORD checkStyle = BS_CHECKBOX | WS_GROUP | WS_TABSTOP;
constexpr DWORD groupStyle = BS_GROUPBOX | WS_GROUP;
constexpr DWORD buttonStyle = BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP;
// Measuring the trackbar in morvaneMeasureTrackbar uses these ticks and the fixed thumb length
// too, so tick positions match the real control.
constexpr DWORD trackbarStyle = TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_GROUP | WS_TABSTOP;
constexpr DWORD editStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;

// Controls that mean something only while a photograph is shown.
bool isPhotoControl(int id)
{
    // Covers 1314 to 1316 (mode group, overlay, underlay) and 1319 to 1323 (label, opacity
    // trackbar 1320, marks 1321 to 1323). The photo group 1317 and button 1318 fall outside, so
    // the button stays enabled to load a photograph.
    return (id >= photoModeGroupId && id <= MorvaneTabViewC::underlayId) || (id >= opacityLabelId && id <= 1323);
}

} // namespace

MorvaneTabViewC::MorvaneTabViewC() : MorvanePlacedControlsPageC("MorvaneTabView", false)
{}

LRESULT MorvaneTabViewC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The light panel sends this message when Tab leaves it. Focus then goes to the first preset
    // button, the next control below the panel.
    if (message != MorvaneTabLightSrcC::msgTabPastPanel)
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    SetFocus(control(firstPresetId));
    return 0;
}

void MorvaneTabViewC::onPaint(HWND window)
{
    // Controls are brought up to date from the view before every paint, because mouse and keys can
    // change the view while the page is not involved.
    refreshControls();
    QanWinBasicC::onPaint(window);
}

std::wstring MorvaneTabViewC::label(int id) const
{
    const auto found = labels_.find(id);
    // An id with no entry gives an empty text, and so a zero text width.
    return found != labels_.end() ? found->second : std::wstring();
}

int MorvaneTabViewC::textWidth(const std::wstring& text) const
{
    return morvaneTextWidth(hwnd, pageFont(), text);
}

// Returns the group's right edge so that the next group can start after it. Example with u 12,
// left 10 and labels 30 and 40 wide: radios sit at 19 (width 50) and 81 (width 60), x ends at 153,
// and right is 153 - 12 + 9 = 150.
int MorvaneTabViewC::layoutRadioGroup(int groupId, int left, int top, const std::vector<int>& radios)
{
    // Radio buttons sit in one row, 7u/5 below the box's top, each as wide as its label + 20.
    const int u = layoutUnit_;
    int x = left + 3 * u / 4;
    // An index is kept rather than a reference, because later push_back calls can reallocate
    // placed_. The box is filled in once the radio widths are known.
    const size_t groupIndex = placed_.size();
    placed_.push_back({groupId, L"button", groupStyle, {}, label(groupId)});
    for (int id : radios) {
        const int width = textWidth(label(id)) + 20;
        placed_.push_back({id, L"button", radioStyle, morvaneBoxAt(x, top + 7 * u / 5, width, u), label(id)});
        x += width + u;
    }
    // The last radio's u gap is dropped and replaced by the 3u/4 margin, matching the left margin.
    const int right = x - u + 3 * u / 4;
    placed_[groupIndex].box = morvaneBoxAt(left, top, right - left, 3 * u);
    return right;
}

void MorvaneTabViewC::layoutPhotoGroup(int left, int top, int width)
{
    const int u = layoutUnit_;
    placed_.push_back(
        {photoGroupId, L"button", groupStyle, morvaneBoxAt(left, top, width, 4 * u), label(photoGroupId)});
    const int contentTop = top + 5 * u / 4;
    // The button is sized to the longer of its two labels, so switching between Load and Clear
    // never clips the text.
    const int buttonWidth = std::max(textWidth(label(loadPhotoLabel)), textWidth(label(clearPhotoLabel))) + 25;
    const int buttonX = left + 3 * u / 4;
    placed_.push_back({photoButtonId, L"button", buttonStyle,
                       morvaneBoxAt(buttonX, contentTop, buttonWidth, 3 * u / 2 + 3 * u / 4), label(loadPhotoLabel)});
    const int labelX = buttonX + buttonWidth + u;
    const int labelWidth = textWidth(label(opacityLabelId));
    placed_.push_back(
        {opacityLabelId, L"static", 0, morvaneBoxAt(labelX, contentTop + u / 2, labelWidth, u), label(opacityLabelId)});
    const int trackbarX = labelX + labelWidth + u / 3;
    // The trackbar takes the rest of the row up to the right margin, but never less than 4u, even
    // if that overruns the group.
    const int trackbarWidth = std::max(left + width - 3 * u / 4 - trackbarX, 4 * u);
    placed_.push_back({opacityId, TRACKBAR_CLASSW, trackbarStyle,
                       morvaneBoxAt(trackbarX, contentTop, trackbarWidth, 3 * u / 2), L""});
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(opacityId), hwnd, hinstance, WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                               trackbarWidth, 3 * u / 2, morvaneThumbLength(3 * u / 2));
    // Every mark box has the width of "10.0", which is wider than any mark, so marks stay centred
    // under their ticks.
    const int markWidth = textWidth(L"10.0");
    const wchar_t* marks[] = {L"0.0", L"0.5", L"1.0"};
    for (int k = 0; k < 3; ++k)
        placed_.push_back({firstOpacityMarkId + k, L"static", SS_CENTER,
                           morvaneBoxAt(morvaneTickLabelX(trackbarX, trackbarWidth, parts, markWidth, k, 2),
                                        contentTop + 3 * u / 2, markWidth, u),
                           marks[k]});
}

int MorvaneTabViewC::layoutLightingGroup(int left, int top, int width)
{
    const int u = layoutUnit_;
    const size_t groupIndex = placed_.size();
    placed_.push_back({lightingGroupId, L"button", groupStyle, {}, label(lightingGroupId)});

    // Ambient brightness: label, trackbar with its marks, and the edit box at the right.
    const int rowTop = top + 7 * u / 5;
    const int labelX = left + 3 * u / 4;
    const int labelWidth = textWidth(label(ambientLabelId));
    placed_.push_back(
        {ambientLabelId, L"static", 0, morvaneBoxAt(labelX, rowTop + u / 4, labelWidth, u), label(ambientLabelId)});
    const int trackbarX = labelX + labelWidth + u / 3;
    // The edit box width comes from the widest text the format gives between ambientLow and
    // ambientHigh, with 11u/4 passed as well.
    const int editWidth = morvaneValueBoxWidth(hwnd, pageFont(), 11 * u / 4, {ambientFormat, ambientLow, ambientHigh});
    // The trackbar leaves room for the u/2 gap, the edit box and the right margin, and is at least
    // 4u wide.
    const int trackbarWidth = std::max(left + width - 3 * u / 4 - editWidth - u / 2 - trackbarX, 4 * u);
    placed_.push_back(
        {ambientId, TRACKBAR_CLASSW, trackbarStyle, morvaneBoxAt(trackbarX, rowTop, trackbarWidth, 3 * u / 2), L""});
    placed_.push_back({ambientEditId, L"edit", editStyle,
                       morvaneBoxAt(trackbarX + trackbarWidth + u / 2, rowTop, editWidth, 3 * u / 2), L""});
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(ambientId), hwnd, hinstance, WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                               trackbarWidth, 3 * u / 2, morvaneThumbLength(3 * u / 2));
    const int markWidth = textWidth(L"10.0");
    const wchar_t* marks[] = {L"0.0", L"1.0"};
    for (int k = 0; k < 2; ++k)
        placed_.push_back({firstAmbientMarkId + k, L"static", SS_CENTER,
                           morvaneBoxAt(morvaneTickLabelX(trackbarX, trackbarWidth, parts, markWidth, k, 1),
                                        rowTop + 3 * u / 2, markWidth, u),
                           marks[k]});

    // The light panel below, its tab control where the layout puts it and its own margins around.
    const int panelTop = rowTop + 3 * u / 2 + u + u / 4;
    // The panel box is grown by 10 pixels on every side, giving the light panel its own margins
    // around the measured height.
    lightPanelBox_ = morvaneBoxAt(labelX, panelTop, width - 3 * u / 2, MorvaneTabLightSrcC::heightFor(u));
    InflateRect(&lightPanelBox_, 10, 10);

    // The presets at the group's bottom.
    const int presetTop = panelTop + MorvaneTabLightSrcC::heightFor(u) + u / 2;
    // Preset buttons are 6u wide with a u gap. With u 12 they start 0, 84 and 168 pixels right of
    // labelX.
    for (int k = 0; k < presetCount; ++k)
        placed_.push_back({firstPresetId + k, L"button", buttonStyle,
                           morvaneBoxAt(labelX + k * (6 * u + u), presetTop, 6 * u, 3 * u / 2),
                           label(firstPresetId) + L" " + std::to_wstring(k + 1)});
    const int bottom = presetTop + 3 * u / 2 + 3 * u / 4;
    placed_[groupIndex].box = morvaneBoxAt(left, top, width, bottom - top);
    return bottom;
}

void MorvaneTabViewC::layoutControls(HWND window)
{
    const int u = layoutUnit_;
    RECT client;
    GetClientRect(window, &client);
    const int left = client.left + u;
    const int width = client.right - client.left - 2 * u;
    // The list is rebuilt from empty, so the layout can run again on any new client size.
    placed_.clear();
    placed_.push_back({titleId, L"static", SS_CENTER, morvaneBoxAt(left, client.top + u, width, u), label(titleId)});

    // Shading and texture, with the wireframe and shiny switches beside them.
    const int shadingTop = client.top + 5 * u / 2;
    const int shadingRight = layoutRadioGroup(shadingGroupId, left, shadingTop, {gouraudId, phongId, flatId});
    // The texture group lists On before Off, unlike the id order. checkRadio covers the id range,
    // so the display order does not matter there.
    const int textureRight =
        layoutRadioGroup(textureGroupId, shadingRight + u, shadingTop, {textureOnId, textureOffId});
    const int checkX = textureRight + u;
    placed_.push_back({wireframeId, L"button", checkStyle,
                       morvaneBoxAt(checkX, shadingTop + u / 2, textWidth(label(wireframeId)) + 20, u),
                       label(wireframeId)});
    placed_.push_back({shinyId, L"button", checkStyle,
                       morvaneBoxAt(checkX, shadingTop + u / 2 + 3 * u / 2, textWidth(label(shinyId)) + 20, u),
                       label(shinyId)});

    const int rotationTop = shadingTop + 4 * u;
    layoutRadioGroup(rotationGroupId, left, rotationTop, {panTiltId, threeDofId});

    // The background colour button and, beside it, how a photograph is shown.
    const int colourTop = rotationTop + 4 * u;
    const int colourWidth = textWidth(label(backgroundColourId)) + 30;
    placed_.push_back({backgroundColourId, L"button", buttonStyle,
                       morvaneBoxAt(left, colourTop, colourWidth, 5 * u / 2), label(backgroundColourId)});
    // The group box starts u/2 above the colour button and is 3u high, so both end at colourTop +
    // 5u/2.
    layoutRadioGroup(photoModeGroupId, left + colourWidth + u, colourTop - u / 2, {overlayId, underlayId});

    const int photoTop = colourTop + 3 * u;
    layoutPhotoGroup(left, photoTop, width);
    // The photo group is 4u high, which leaves a u/2 gap before the lighting group.
    layoutLightingGroup(left, photoTop + 4 * u + u / 2, width);
}

void MorvaneTabViewC::setUpTrackbar(int id, int lineSize, int pageSize, int ticFrequency)
{
    HWND trackbar = control(id);
    // Both trackbars run 0 to 100 on unitScale. Opacity ticks every 50 give three ticks for its
    // marks 0.0, 0.5 and 1.0. Ambient ticks every 10 give eleven ticks under two end marks.
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(unitScale.minimum, unitScale.maximum));
    SendMessageW(trackbar, TBM_SETLINESIZE, 0, lineSize);
    SendMessageW(trackbar, TBM_SETPAGESIZE, 0, pageSize);
    SendMessageW(trackbar, TBM_SETTICFREQ, static_cast<WPARAM>(ticFrequency), 0);
    SendMessageW(trackbar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(morvaneThumbLength(3 * layoutUnit_ / 2)), 0);
}

bool MorvaneTabViewC::setUpControls(HWND window)
{
    setUpTrackbar(opacityId, 10, 50, 50);
    setUpTrackbar(ambientId, 1, 10, 10);
    // The first callback commits the typed text. The second names the window that Tab leaves to:
    // backward to the ambient trackbar, forward to the light panel's tab control.
    ambientEdit_.attach(
        control(ambientEditId), editTextLimit, [this](const std::string& text) { commitAmbient(text); },
        [this](bool back) { return back ? control(ambientId) : lights_.tabWindow(); });
    lights_.setLayoutUnit(layoutUnit_);
    const RECT& box = lightPanelBox_;
    // If the light panel fails to create, onCreate fails as well.
    if (!lights_.create(view_, hinstance, window, box.left, box.top, box.right - box.left, box.bottom - box.top))
        return false;
    // Above the group box around it, so that it gets its clicks.
    SetWindowPos(lights_.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool MorvaneTabViewC::onCreate(HWND window, CREATESTRUCTA*)
{
    for (const LabelSource& source : labelSources) {
        const std::wstring loaded = source.stringId != 0 ? morvaneString(hinstance, source.stringId) : L"";
        // A stringId of 0 skips the resource lookup, so the built-in text is always used.
        labels_[source.id] = loaded.empty() ? source.builtIn : loaded;
    }
    const std::wstring load = morvaneString(hinstance, 162);
    const std::wstring clear = morvaneString(hinstance, 163);
    labels_[loadPhotoLabel] = load.empty() ? L"Load Photo" : load;
    labels_[clearPhotoLabel] = clear.empty() ? L"Clear Photo" : clear;
    if (!createPlacedControls(window) || !setUpControls(window))
        return false;
    refreshControls();
    return true;
}

void MorvaneTabViewC::onDestroy(HWND window)
{
    // The edit box is detached and the light panel closed before the base class tears down the
    // page.
    ambientEdit_.detach();
    lights_.close();
    MorvanePlacedControlsPageC::onDestroy(window);
}

void MorvaneTabViewC::moveControls(HWND window)
{
    MorvanePlacedControlsPageC::moveControls(window);
    // The light panel is a window of its own, in the box the layout keeps for it.
    const RECT& box = lightPanelBox_;
    MoveWindow(lights_.handle(), box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
}

void MorvaneTabViewC::checkRadio(int first, int last, int chosen)
{
    // Only the chosen button of a group is a tab stop: Tab enters the group there.
    CheckRadioButton(hwnd, first, last, chosen);
    for (int id = first; id <= last; ++id) {
        HWND button = control(id);
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        const LONG_PTR wanted = id == chosen ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        // The style is written only when it changes, sparing a SetWindowLongPtrW call on each
        // refresh.
        if (wanted != style)
            SetWindowLongPtrW(button, GWL_STYLE, wanted);
    }
}

void MorvaneTabViewC::refreshAmbient()
{
    qanSetTrackbarPos(control(ambientId), morvanePositionOfValue(view_->ambient, unitScale));
    // While the edit box has focus its text is left alone, so a value being typed is not
    // overwritten by a repaint.
    if (GetFocus() != control(ambientEditId))
        SetWindowTextW(control(ambientEditId), morvaneValueText(ambientFormat, view_->ambient).c_str());
}

void MorvaneTabViewC::refreshPhotoControls()
{
    // The photo button's text, the photo controls' enabled state and the opacity trackbar all
    // follow whether the view has an underlay.
    const bool shown = view_->hasUnderlay();
    SetWindowTextW(control(photoButtonId), label(shown ? clearPhotoLabel : loadPhotoLabel).c_str());
    for (const MorvanePlacedControl& item : placed_)
        if (isPhotoControl(item.id))
            EnableWindow(control(item.id), shown);
    qanSetTrackbarPos(control(opacityId), morvaneTransparencyPosition(view_->underlayAlpha()));
}

void MorvaneTabViewC::refreshControls()
{
    // Paint and refresh can arrive before the window, the view or the layout exist, and in that
    // case nothing is touched.
    if (hwnd == nullptr || view_ == nullptr || placed_.empty())
        return;
    const bool phong = view_->faceModel()->shadingMode() != 0;
    // Flat wins whenever smooth shading is off. Otherwise a non-zero shading mode on the face
    // model means Phong, and zero means Gouraud.
    checkRadio(gouraudId, flatId, !view_->isSmooth() ? flatId : phong ? phongId : gouraudId);
    checkRadio(textureOffId, textureOnId, view_->isTextureOn() ? textureOnId : textureOffId);
    SendMessageW(control(wireframeId), BM_SETCHECK, view_->wireframe ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(control(shinyId), BM_SETCHECK, view_->shiny ? BST_CHECKED : BST_UNCHECKED, 0);
    checkRadio(panTiltId, threeDofId, view_->threeDof ? threeDofId : panTiltId);
    checkRadio(overlayId, underlayId, view_->underlayBehind ? underlayId : overlayId);
    refreshPhotoControls();
    refreshAmbient();
    lights_.refresh();
}

void MorvaneTabViewC::redrawView()
{
    view_->redraw(false);
}

void MorvaneTabViewC::repaintView()
{
    InvalidateRect(view_->handle(), nullptr, FALSE);
}

void MorvaneTabViewC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case gouraudId:
    case phongId:
        view_->setSmoothShading(true);
        view_->faceModel()->setShadingMode(id == phongId ? 1 : 0);
        redrawView();
        break;
    case flatId:
        // The sphere flag stays as it was, so that smooth shading comes back the same way.
        view_->setSmoothShading(false);
        redrawView();
        break;
    case textureOffId:
    case textureOnId:
        view_->setTextureOn(id == textureOnId);
        redrawView();
        // The texture mode is also shown outside this page, so the grandparent window is told to
        // repaint its view options.
        SendMessageA(GetParent(GetParent(window)), qanMsgRepaintViewOptions, 0, 0);
        break;
    case wireframeId:
        view_->wireframe = !view_->wireframe;
        redrawView();
        break;
    case shinyId:
        view_->shiny = !view_->shiny;
        // Shininess reaches the picture through the lights, so they are applied again before the
        // redraw.
        view_->applyLights();
        redrawView();
        break;
    case panTiltId:
    case threeDofId:
        view_->setRotation3Dof(id == threeDofId);
        repaintView();
        break;
    case backgroundColourId:
        // Without this service the colour button does nothing.
        if (shell_.chooseBackgroundColour)
            shell_.chooseBackgroundColour(window, view_);
        break;
    case overlayId:
    case underlayId:
        view_->underlayBehind = id == underlayId;
        repaintView();
        break;
    case photoButtonId:
        loadOrClearPhoto(window);
        break;
    case firstPresetId:
    case firstPresetId + 1:
    case firstPresetId + 2:
        view_->setLightPreset(static_cast<unsigned>(id - firstPresetId));
        refreshAmbient();
        lights_.refresh();
        repaintView();
        break;
    default:
        // Ids not handled here go to the base class and skip the refresh below.
        QanWinBasicC::onCommand(window, id, control, code);
        return;
    }
    refreshControls();
}

void MorvaneTabViewC::onHScroll(HWND window, HWND trackbar, int code, int position)
{
    // A scroll with no trackbar, or from another control, goes to the base class.
    const int id = trackbar != nullptr ? GetDlgCtrlID(trackbar) : 0;
    if (id != opacityId && id != ambientId) {
        QanWinBasicC::onHScroll(window, trackbar, code, position);
        return;
    }
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    // When no position comes back for this scroll code, nothing in the view changes.
    if (!moved)
        return;
    if (id == opacityId) {
        // The view redraws itself when the opacity changes.
        view_->setUnderlayOpacity(morvaneOpacityAtTransparency(*moved));
        return;
    }
    // Per unitScale, position 35 becomes an ambient level of 0.35. The lights are applied again so
    // the new level shows.
    const float value = static_cast<float>(morvaneValueOfPosition(*moved, unitScale));
    view_->ambient = value;
    view_->applyLights();
    refreshAmbient();
    repaintView();
}

void MorvaneTabViewC::commitAmbient(const std::string& text)
{
    // Does nothing once the page has no window, since the edit box can still call back.
    if (hwnd == nullptr)
        return;
    const std::optional<float> typed = morvaneTypedValue(text, ambientLow, ambientHigh);
    // The view is changed and repainted only for a usable number that differs from the present
    // level.
    if (typed && *typed != view_->ambient) {
        view_->ambient = *typed;
        view_->applyLights();
        repaintView();
    }
    // Also after text that is no usable number, which gives the level shown before back.
    SetWindowTextW(control(ambientEditId), morvaneValueText(ambientFormat, view_->ambient).c_str());
    refreshAmbient();
}

void MorvaneTabViewC::loadOrClearPhoto(HWND window)
{
    // The one button clears a shown photograph, or otherwise asks for a new one.
    if (view_->hasUnderlay()) {
        view_->clearUnderlay();
        repaintView();
        return;
    }
    loadPhoto(window);
}

void MorvaneTabViewC::loadPhoto(HWND window)
{
    static const wchar_t filter[] = L"Image File (*.bmp, *.jpg, *.tga, *.tif)\0*.bmp;*.jpg;*.tga;*.tif\0"
                                    L"All Files (*.*)\0*.*\0";
    std::string folder;
    // A stored folder seeds the dialog's start folder. An empty stored folder leaves lastFolderW
    // as it was.
    if (shell_.photoFolder.read && shell_.photoFolder.read(folder) && !folder.empty())
        lastFolderW = qutToWide(folder);
    int filterIndex = 1;
    const std::wstring path = getOpenFileNameW(window, filter, &filterIndex);
    // The folder the dialog ended in is written back even when the user cancels.
    if (shell_.photoFolder.write)
        shell_.photoFolder.write(qutToNarrow(lastFolderW));
    if (path.empty())
        return;
    QimRgbaImage photo;
    std::wstring whyNot;
    if (!morvaneLoadPhoto(path, photo, whyNot)) {
        // whyNot carries the loader's reason, shown after the path in the error box.
        const std::wstring text = L"Unable to load the photograph " + path + L".\r\n" + whyNot;
        qutMessageBoxW(window, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
        return;
    }
    view_->makeCurrent();
    view_->setUnderlayImage(photo);
    repaintView();
}
