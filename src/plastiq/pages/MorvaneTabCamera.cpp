/*
 * Builds the Camera page's controls from the placed_ list that layoutControls fills: a title, a
 * projection group with two radio buttons, three group boxes holding five rows (each a label, a
 * trackbar, tick labels and an edit box), and Reset Camera. A trackbar move reaches the view
 * through onHScroll and setValue. A committed edit text reaches it through MorvaneNumberEditC and
 * commitTyped. onPaint reads every row back from the view. onCreate makes the controls, then sets
 * up the trackbars and edit boxes, fills the rows and only then enables the active projection
 * group.
 */
#include "plastiq/pages/MorvaneTabCamera.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/TrackbarMeasure.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/layout/ValueBoxWidth.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int titleId = 1360;
constexpr int projectionBoxId = 1361;
constexpr int perspectiveBoxId = 1364;
constexpr int orthographicBoxId = 1376;
constexpr int rotationBoxId = 1385;
// The edit boxes read at most this many characters.
constexpr int editTextLimit = 23;

// Where Tab and Shift+Tab lead from each row's edit box.
struct TabChain {
    int next;
    int previous;
};
// Indexed by row. Tab from rows 1 to 4 goes forward to Reset Camera (resetId 1384), so Tab skips
// the remaining trackbars.
constexpr TabChain editTabChain[cameraRowCount] = {
    {1372, 1366}, {1384, 1372}, {1384, 1378}, {1384, 1387}, {1384, 1393}};

// These ranges cover the group boxes' own ids as well, so setProjectionMode greys out a whole
// group, frame included.
bool isPerspectiveControl(int id)
{
    return (id >= 1364 && id <= 1375);
}
bool isOrthographicControl(int id)
{
    // Id 1382 is left out, so setProjectionMode never enables or disables it.
    return id >= 1376 && id <= 1383 && id != 1382;
}

} // namespace

MorvaneTabCameraC::MorvaneTabCameraC() : MorvanePlacedControlsPageC("MorvaneTabCamera", false)
{}

// Any row other than the four named ones reads pitch. Distance is shown as a ratio: camera
// distance divided by model size.
double MorvaneTabCameraC::shownValue(int row) const
{
    switch (row) {
    case cameraFov:
        return view_->fieldOfView();
    case cameraDistance:
        return view_->cameraDistance() / view_->sizeOfModel();
    case cameraScale:
        return view_->orthographicScale();
    case cameraYaw:
        return morvaneYawDegrees(view_->azimuthAngle());
    default:
        return morvanePitchDegrees(view_->elevationAngle());
    }
}

void MorvaneTabCameraC::setValue(int row, double value)
{
    const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
    // The value is held to the row's limits; anything above traits.high is written as traits.high.
    const float held = std::clamp(static_cast<float>(value), traits.low, traits.high);
    switch (row) {
    case cameraFov:
        view_->setFovAngle(held);
        break;
    case cameraDistance:
        view_->setDistanceRatio(held);
        break;
    case cameraScale:
        view_->setOrthoScale(held);
        break;
    case cameraYaw:
        view_->setPanDegrees(held);
        break;
    default:
        view_->setTiltDegrees(held);
        break;
    }
    // The row is refreshed from the view, so both the thumb and the box show the held value and
    // not the requested one.
    refreshRow(row);
    InvalidateRect(view_->handle(), nullptr, FALSE);
}

void MorvaneTabCameraC::refreshRow(int row)
{
    // Returns quietly when the page has no window yet, so callers needn't check.
    if (hwnd == nullptr)
        return;
    const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
    const double value = shownValue(row);
    qanSetTrackbarPos(control(traits.trackbarId), morvaneCameraPosition(row, value));
    SetWindowTextW(control(traits.editId), morvaneValueText(traits.format, value).c_str());
}

void MorvaneTabCameraC::refreshAllRows()
{
    for (int row = 0; row < cameraRowCount; ++row)
        refreshRow(row);
}

void MorvaneTabCameraC::setProjectionMode(bool perspective)
{
    view_->setPerspective(perspective);
    InvalidateRect(view_->handle(), nullptr, FALSE);
    // Only placed controls in the two ranges change; the radio buttons and the rotation rows stay
    // enabled.
    for (const MorvanePlacedControl& item : placed_) {
        if (isPerspectiveControl(item.id))
            EnableWindow(control(item.id), perspective);
        else if (isOrthographicControl(item.id))
            EnableWindow(control(item.id), !perspective);
    }
}

void MorvaneTabCameraC::measureTrackbar(HWND window, int width, int height, int* thumbHalf, int* channelStart)
{
    // The tick labels sit under the trackbar's own tick positions, which only the control knows.
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(morvaneCameraRowTraits(cameraFov).trackbarId), window, hinstance,
                               WS_CHILD | TBS_AUTOTICKS | TBS_FIXEDLENGTH, width, height, 2 * height / 3);
    *thumbHalf = (parts.thumb.right - parts.thumb.left) / 2;
    *channelStart = parts.channel.left;
}

void MorvaneTabCameraC::layoutRow(int row, int top, const RowGeometry& g)
{
    const int u = layoutUnit_;
    const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
    const int trackbarX = g.trackbarX;
    const int trackbarWidth = g.trackbarWidth;
    static const wchar_t* const builtInLabels[cameraRowCount] = {nullptr, nullptr, L"Relative Scale", L"Yaw Angle",
                                                                 L"Pitch Angle"};
    const std::wstring label = row == cameraFov        ? fovLabel_
                               : row == cameraDistance ? distanceLabel_
                                                       : builtInLabels[row];
    placed_.push_back({traits.labelId, L"static", 0, morvaneBoxAt(g.labelX, top, g.labelWidth, u), label});
    placed_.push_back({traits.trackbarId, TRACKBAR_CLASSW,
                       TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_GROUP | WS_TABSTOP,
                       morvaneBoxAt(trackbarX, top, trackbarWidth, 3 * u / 2), L""});
    const int tickWidth = morvaneTextWidth(hwnd, pageFont(), traits.widestTick);
    // length is the distance the thumb's centre can travel. A tick count of 3 puts labels at both
    // ends and the middle (steps 0, 1, 2); a count of 2 puts them at both ends only (steps 0, 2).
    // With a width of 300, channelStart 8 and thumbHalf 5, length is 274 and the middle label is
    // centred 13 + 137 pixels past trackbarX.
    const int length = trackbarWidth - 2 * g.channelStart - 2 * g.thumbHalf;
    for (int k = 0; k < traits.tickCount; ++k) {
        const int step = traits.tickCount == 3 ? k : 2 * k;
        const int x = trackbarX + g.channelStart + g.thumbHalf - tickWidth / 2 + length * step / 2;
        // Each label shows the value at the trackbar position under it, halfway through the range
        // for step 1.
        const int position = traits.minimum + (traits.maximum - traits.minimum) * step / 2;
        placed_.push_back({traits.firstTickId + k, L"static", SS_CENTER, morvaneBoxAt(x, top + 3 * u / 2, tickWidth, u),
                           morvaneValueText(traits.tickFormat, morvaneCameraValueOfPosition(row, position))});
    }
    placed_.push_back({traits.editId, L"edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                       morvaneBoxAt(trackbarX + trackbarWidth + u / 2, top, g.editWidth, 3 * u / 2), L""});
}

void MorvaneTabCameraC::layoutControls(HWND window)
{
    const int u = layoutUnit_;
    RECT client;
    GetClientRect(window, &client);
    const int left = client.left + u;
    const int width = (client.right - client.left) - 2 * u;
    const auto textWidth = [&](const std::wstring& text) { return morvaneTextWidth(window, pageFont(), text); };
    // Every row's label column is as wide as the widest of these three labels.
    const int labelWidth = std::max({textWidth(fovLabel_), textWidth(distanceLabel_), textWidth(L"Relative Scale")});
    placed_.clear();

    placed_.push_back({titleId, L"static", SS_CENTER, morvaneBoxAt(left, client.top + u, width, u), L"Camera Options"});

    // Projection mode: a box as wide as its two radio buttons.
    const int projectionTop = client.top + 5 * u / 2;
    const int perspectiveWidth = 3 * textWidth(L"Perspective") / 2;
    const int orthographicWidth = 3 * textWidth(L"Orthographic") / 2;
    // Box width is a left margin of 3u/4, both radio widths, a gap of u between them and u/2 to
    // spare.
    placed_.push_back(
        {projectionBoxId, L"button", BS_GROUPBOX | WS_GROUP,
         morvaneBoxAt(left, projectionTop, u / 2 + 3 * u / 4 + u + perspectiveWidth + orthographicWidth, 3 * u),
         L"Projection Mode"});
    const int radioX = left + 3 * u / 4;
    placed_.push_back({perspectiveId, L"button", BS_AUTORADIOBUTTON,
                       morvaneBoxAt(radioX, projectionTop + 7 * u / 5, perspectiveWidth, u), L"Perspective"});
    placed_.push_back({orthographicId, L"button", BS_AUTORADIOBUTTON,
                       morvaneBoxAt(radioX + perspectiveWidth + u, projectionTop + 7 * u / 5, orthographicWidth, u),
                       L"Orthographic"});

    RowGeometry g{};
    g.labelX = left + 3 * u / 4;
    g.labelWidth = labelWidth;
    g.trackbarX = g.labelX + labelWidth + u / 3;
    // The rows' boxes line up: all as wide as the widest ends of any row's range need.
    for (int row = 0; row < cameraRowCount; ++row) {
        const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
        g.editWidth = std::max(g.editWidth, morvaneValueBoxWidth(window, pageFont(), 11 * u / 4,
                                                                 {traits.format, traits.low, traits.high}));
    }
    // This is what the row leaves for the trackbar. The edit box then ends 3u/4 inside the group
    // box's right edge, matching the label's left margin.
    g.trackbarWidth = width - 2 * (3 * u / 4) - g.editWidth - labelWidth - u / 2 - u / 3;
    measureTrackbar(window, g.trackbarWidth, 3 * u / 2, &g.thumbHalf, &g.channelStart);

    const int rowPitch = 3 * u / 2 + u;
    // With u = 16: rowPitch = 40, a two-row box is 22 + 80 + 8 = 110 high, and a one-row box is 70
    // high.
    const int twoRowBox = 7 * u / 5 + 2 * rowPitch + u / 2;
    const int perspectiveTop = projectionTop + 3 * u + u / 2;
    placed_.push_back({perspectiveBoxId, L"button", BS_GROUPBOX | WS_GROUP,
                       morvaneBoxAt(left, perspectiveTop, width, twoRowBox), L"Perspective Controls"});
    layoutRow(cameraFov, perspectiveTop + 7 * u / 5, g);
    layoutRow(cameraDistance, perspectiveTop + 7 * u / 5 + rowPitch, g);

    const int orthographicTop = perspectiveTop + twoRowBox + u / 2;
    const int oneRowBox = 7 * u / 5 + rowPitch + u / 2;
    placed_.push_back({orthographicBoxId, L"button", BS_GROUPBOX | WS_GROUP,
                       morvaneBoxAt(left, orthographicTop, width, oneRowBox), L"Orthographic Controls"});
    layoutRow(cameraScale, orthographicTop + 7 * u / 5, g);

    const int rotationTop = orthographicTop + oneRowBox + u / 2;
    placed_.push_back({rotationBoxId, L"button", BS_GROUPBOX | WS_GROUP,
                       morvaneBoxAt(left, rotationTop, width, twoRowBox), L"Camera Rotation"});
    layoutRow(cameraYaw, rotationTop + 7 * u / 5, g);
    layoutRow(cameraPitch, rotationTop + 7 * u / 5 + rowPitch, g);

    // Reset Camera is made last, after the rotation controls, so Tab reaches it last.
    placed_.push_back({resetId, L"button", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP,
                       morvaneBoxAt(left, rotationTop + twoRowBox + u, textWidth(L"Reset Camera") + 30, 5 * u / 2),
                       L"Reset Camera"});
}

void MorvaneTabCameraC::setUpControls()
{
    // The thumb length comes from the trackbar height used in layoutRow.
    const int thumbLength = morvaneThumbLength(3 * layoutUnit_ / 2);
    for (int row = 0; row < cameraRowCount; ++row) {
        const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
        HWND trackbar = control(traits.trackbarId);
        SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(traits.minimum, traits.maximum));
        SendMessageW(trackbar, TBM_SETLINESIZE, 0, traits.lineSize);
        SendMessageW(trackbar, TBM_SETPAGESIZE, 0, traits.pageSize);
        SendMessageW(trackbar, TBM_SETTICFREQ, static_cast<WPARAM>(traits.tickFrequency), 0);
        SendMessageW(trackbar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength), 0);
        // Edits are attached here, after createPlacedControls, since attach needs each box's
        // window.
        attachEdit(row);
    }
}

bool MorvaneTabCameraC::onCreate(HWND window, CREATESTRUCTA*)
{
    // The labels are loaded before the controls are made, because the layout measures them.
    fovLabel_ = morvaneString(hinstance, 156);
    distanceLabel_ = morvaneString(hinstance, 157);
    if (!createPlacedControls(window))
        return false;
    setUpControls();
    refreshAllRows();
    const bool perspective = view_->isPerspective();
    CheckRadioButton(window, perspectiveId, orthographicId, perspective ? perspectiveId : orthographicId);
    // Only the checked radio button gets WS_TABSTOP, so Tab enters the group at the selected mode.
    SetWindowLongPtrW(control(perspectiveId), GWL_STYLE,
                      GetWindowLongPtrW(control(perspectiveId), GWL_STYLE) | (perspective ? WS_TABSTOP : 0));
    SetWindowLongPtrW(control(orthographicId), GWL_STYLE,
                      GetWindowLongPtrW(control(orthographicId), GWL_STYLE) | (perspective ? 0 : WS_TABSTOP));
    // This runs after the rows are filled, and it enables only the group for the current mode.
    setProjectionMode(perspective);
    return true;
}

void MorvaneTabCameraC::onDestroy(HWND window)
{
    // Detached only once gone: a box that loses the focus as it goes still commits its text.
    destroyPlacedControls(window);
    for (MorvaneNumberEditC& edit : edits_)
        edit.detach();
    MorvanePlacedControlsPageC::onDestroy(window);
}

void MorvaneTabCameraC::onPaint(HWND window)
{
    refreshAllRows();
    QanWinBasicC::onPaint(window);
}

void MorvaneTabCameraC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case perspectiveId:
        setProjectionMode(true);
        break;
    case orthographicId:
        setProjectionMode(false);
        break;
    case resetId:
        // The rows are read back after the reset, since the view now holds the default values.
        view_->resetView();
        refreshAllRows();
        InvalidateRect(view_->handle(), nullptr, FALSE);
        break;
    default:
        QanWinBasicC::onCommand(window, id, control, code);
        break;
    }
}

void MorvaneTabCameraC::onHScroll(HWND window, HWND trackbar, int code, int position)
{
    const int id = trackbar != nullptr ? GetDlgCtrlID(trackbar) : 0;
    int row = 0;
    // The row whose trackbar sent the message is found by matching control ids. A message from any
    // other control goes to the base page.
    while (row < cameraRowCount && morvaneCameraRowTraits(row).trackbarId != id)
        ++row;
    if (row == cameraRowCount) {
        QanWinBasicC::onHScroll(window, trackbar, code, position);
        return;
    }
    // Codes that don't move the thumb yield no position, so nothing is written.
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    if (moved)
        setValue(row, morvaneCameraValueOfPosition(row, *moved));
}

void MorvaneTabCameraC::attachEdit(int row)
{
    const TabChain chain = editTabChain[row];
    // The chain is copied into the Tab lambda. Both lambdas capture this, so edits_ must not
    // outlive the page, which onDestroy's detach covers.
    edits_[static_cast<size_t>(row)].attach(
        control(morvaneCameraRowTraits(row).editId), editTextLimit,
        [this, row](const std::string& text) { commitTyped(row, text); },
        [this, chain](bool back) { return control(back ? chain.previous : chain.next); });
}

void MorvaneTabCameraC::commitTyped(int row, const std::string& text)
{
    const MorvaneCameraRowTraits& traits = morvaneCameraRowTraits(row);
    // The typed text is parsed and held to the row's low and high limits; text that gives no
    // usable number yields no value.
    const std::optional<float> typed = morvaneTypedValue(text, traits.low, traits.high);
    // A value held to the one in use changes nothing, but the box must show that value and not
    // what was typed; so must a text that is no usable number.
    if (typed && static_cast<double>(*typed) != shownValue(row))
        setValue(row, *typed);
    else
        refreshRow(row);
}
