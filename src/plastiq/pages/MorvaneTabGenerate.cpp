/*
 * Runs a tab page whose five race tabs pick a racial group, and whose vertical trackbars move the
 * face model along that group's gender, age, caricature, asymmetry and race-morph controls.
 * layoutControls rebuilds items_, a flat list of control descriptions, in a fixed order;
 * createItems turns them into windows, and onSize reuses the handles by position. A trackbar
 * scroll turns its position into a value and passes it through applyTrackbar to the model.
 * refreshControls then reads every value back into the other trackbars. setLayoutUnit must run
 * before onCreate, because the fonts and every size come from the layout unit. The sync and rand
 * locks sit in file-scope state that every instance shares.
 */
#include "plastiq/pages/MorvaneTabGenerate.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/pages/ControlUpdate.h"
#include "plastiq/pages/PageUndo.h"
#include "plastiq/layout/TrackbarMeasure.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedSelection.h"

#include <commctrl.h>

namespace ids = internal_error_ids;

namespace {

// The first four flags are sync locks, indexed by a trackbar's axis in applyTrackbar, with check
// boxes firstLockId to firstLockId + 3. The last four are rand locks, passed to randomizeFace,
// with check boxes firstLockId + 4 to firstLockId + 7.
constexpr int lockCount = 8;
// Sync locks of gender and age start on; everything else off. Kept for the whole run.
bool lockFlags[lockCount] = {true, true, false, false, false, false, false, false};

// Matches the five built-in group names, raceTabIndexes_ and the tab count checked in onCreate.
constexpr int raceTabCount = 5;
// The same style is used to measure a trackbar and to create the real ones, so the measured thumb
// and channel match what is drawn.
constexpr DWORD generateTrackbarStyle = TBS_VERT | TBS_NOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP;

// The thumb takes two thirds of the trackbar's width: the default thumb of a narrow trackbar (the
// smaller layout) is wider than the trackbar and is not drawn at all.
int thumbLengthFor(int trackbarWidth)
{
    // For example, a trackbar 24 pixels wide gets a thumb 16 pixels long; integer division
    // truncates, so width 25 also gives 16.
    return 2 * trackbarWidth / 3;
}

bool isTrackbarId(int id)
{
    // Trackbar ids form one contiguous block; the layout uses indexes 0 to 7 for the attribute
    // columns and 8 to 11 for the race columns.
    return id >= generateFirstTrackbarId && id < generateFirstTrackbarId + generateTrackbarCount;
}

RECT boxAt(int x, int y, int width, int height)
{
    // Turns an origin and a size into a RECT; for example, boxAt(10, 20, 30, 5) gives {10, 20, 40,
    // 25}.
    return RECT{x, y, x + width, y + height};
}

} // namespace

MorvaneTabGenerateC::MorvaneTabGenerateC() : QanWinViewPageT("MorvaneTabGenerate")
{
    // These names fill only the first five labels until onCreate replaces all 48 from the resource
    // strings.
    const wchar_t* const builtIn[5] = {L"All Races", L"African", L"European", L"East Asian", L"South Asian"};
    for (int i = 0; i < 5; ++i)
        labels_[static_cast<size_t>(i)] = builtIn[i];
}

void MorvaneTabGenerateC::setLayoutUnit(int unit)
{
    layoutUnit_ = unit;
    // Must be set before onCreate, which creates both fonts from layoutUnit_ and smallFontHeight_.
    smallFontHeight_ = morvaneWorkAreaWidth() <= 820 ? unit : unit - 1;
}

bool MorvaneTabGenerateC::lockFlag(int lockId)
{
    // The id must lie in firstLockId to firstLockId + 7; 1214 maps to flag 0.
    return lockFlags[lockId - firstLockId];
}

QanCompSamC& MorvaneTabGenerateC::face() const
{
    return *view_->faceModel();
}

std::optional<MorvaneRaceTab> MorvaneTabGenerateC::raceGroupOfTab() const
{
    // raceTab_ is the selected tab's index. An unknown tab is reported by internalCheck, but the
    // empty optional is still returned and callers test for it.
    const std::optional<MorvaneRaceTab> race = morvaneRaceTab(raceTab_);
    internalCheck(race.has_value(), ids::generateRaceTabUnknown);
    return race;
}

HWND MorvaneTabGenerateC::trackbarWindow(int index) const
{
    // The page's own list, not GetDlgItem: under Wine every GetDlgItem asks the server for the
    // page's children, about a tenth of a millisecond, and a change looks up every trackbar.
    const int id = generateFirstTrackbarId + index;
    // Returns nullptr for an index the layout skipped, such as an asymmetry trackbar the model has
    // no control for.
    for (const Item& item : items_)
        if (item.id == id)
            return item.handle;
    return nullptr;
}

float MorvaneTabGenerateC::trackbarValue(int index, const MorvaneRaceTab& race) const
{
    const MorvaneGenerateTrackbar& trackbar = morvaneGenerateTrackbar(index);
    const QanControlsC& controls = face().controls();
    const QanCoeffSet& coeffs = face().coeffs();
    const int channel = trackbar.channelOrColumn;
    // channelOrColumn is a control channel for the four attribute axes, and an index into
    // race.targets for the race axis.
    switch (trackbar.axis) {
    case generateGender:
        return controls.linearValue(race.group, QAN_GENDER, channel, coeffs);
    case generateAge:
        return controls.linearValue(race.group, QAN_AGE, channel, coeffs);
    case generateCaricature:
        return controls.caricature(race.group, channel, QAN_CARICATURE, coeffs);
    case generateAsymmetry:
        return controls.caricature(race.group, channel, QAN_ASYMMETRY, coeffs);
    default:
        // Only the race-morph trackbars reach this branch; the column picks the target group that
        // the face is morphed toward.
        return controls.raceMorphValue(race.group, race.targets[static_cast<size_t>(channel)], coeffs);
    }
}

void MorvaneTabGenerateC::refreshControls(HWND leaveAlone)
{
    const QanPhaseScope phase(qanPhasePageControls);
    const std::optional<MorvaneRaceTab> race = raceGroupOfTab();
    // Before the first layout there are no items whose text or position could be set.
    if (!race || items_.empty())
        return;
    morvaneSetTextIfChanged(items_[titleItem_].handle, label(race->titleString));
    // Each race column shows the current group by its upper label, at position -10, and that
    // column's target group by its lower label, at position +10.
    for (size_t k = 0; k < 4; ++k) {
        morvaneSetTextIfChanged(items_[upperRaceLabels_[k]].handle, label(morvaneGroupNameString(race->group)));
        morvaneSetTextIfChanged(items_[lowerRaceLabels_[k]].handle, label(morvaneGroupNameString(race->targets[k])));
    }
    for (int i = 0; i < generateTrackbarCount; ++i) {
        HWND trackbar = trackbarWindow(i);
        // The trackbar being dragged is left alone so its thumb is not moved under the mouse,
        // while its locked partner still follows.
        if (trackbar == nullptr || trackbar == leaveAlone)
            continue;
        qanSetTrackbarPos(trackbar, morvanePositionOfValue(trackbarValue(i, *race), morvaneGenerateTrackbar(i).scale));
    }
}

void MorvaneTabGenerateC::pushUndo(HWND window, int tag)
{
    // Trackbars pass their own id as the tag and the buttons pass -1, so only the pushes of one
    // drag share a tag.
    morvanePushUndo(window, tag, face());
}

void MorvaneTabGenerateC::applyTrackbar(int index, float value, const MorvaneRaceTab& race)
{
    const MorvaneGenerateTrackbar& trackbar = morvaneGenerateTrackbar(index);
    QanCompSamC& model = face();
    const int group = race.group;
    // A race-morph trackbar has no partner and no lock: it sets the morph toward its column's
    // target and returns.
    if (trackbar.axis == generateRace) {
        model.setRaceMorph(group, race.targets[static_cast<size_t>(trackbar.channelOrColumn)], value);
        return;
    }
    const int channel = trackbar.channelOrColumn;
    // Any axis other than gender, age and caricature falls to the default, which sets asymmetry.
    const auto set = [&](int ch, float v) {
        switch (trackbar.axis) {
        case generateGender:
            model.setLinearControl(group, QAN_GENDER, ch, v);
            break;
        case generateAge:
            model.setLinearControl(group, QAN_AGE, ch, v);
            break;
        case generateCaricature:
            model.setCaricature(group, ch, QAN_CARICATURE, v);
            break;
        default:
            model.setCaricature(group, ch, QAN_ASYMMETRY, v);
            break;
        }
    };
    // Trackbars come in pairs (S, C): the partner is the neighbouring index.
    const int partner = channel == 0 ? index + 1 : index - 1;
    // A pair with one trackbar not placed, such as a lone asymmetry trackbar, is never synced.
    if (lockFlags[trackbar.axis] && trackbarWindow(partner) != nullptr) {
        // The moved trackbar's old value, its new value and the partner's value go to
        // morvaneSyncedValue, which works in the partner's scale.
        const float current = trackbarValue(index, race);
        const float other = trackbarValue(partner, race);
        const float synced = morvaneSyncedValue(other, value, current, morvaneGenerateTrackbar(partner).scale);
        // Age and gender apply both channels at every setting: the locked pair is set at once,
        // so that the face is synthesised once.
        if (trackbar.axis == generateGender || trackbar.axis == generateAge) {
            QanFloat2 values = {};
            // Slots are indexed by channel, so moving channel 1 puts the new value in values[1]
            // and the synced one in values[0].
            values[size_t(channel)] = value;
            values[size_t(1 - channel)] = synced;
            model.setLinearControlPair(group, trackbar.axis == generateGender ? QAN_GENDER : QAN_AGE, values);
            return;
        }
        set(1 - channel, synced);
    }
    set(channel, value);
}

void MorvaneTabGenerateC::onVScroll(HWND window, HWND trackbar, int code, int position)
{
    // GetDlgCtrlID gives the control id, and anything outside the trackbar block, including a null
    // scroll source, goes to the base class.
    const int index = trackbar != nullptr ? GetDlgCtrlID(trackbar) - generateFirstTrackbarId : -1;
    if (index < 0 || index >= generateTrackbarCount) {
        QanWinTabControlC::onVScroll(window, trackbar, code, position);
        return;
    }
    // The undo push below happens even when no position comes back, so a scroll code that moves
    // nothing still begins the run for this trackbar.
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    // Only the first push of a run with one tag is kept, so one drag is one undo step.
    pushUndo(window, generateFirstTrackbarId + index);
    const std::optional<MorvaneRaceTab> race = raceGroupOfTab();
    if (!moved || !race)
        return;
    // Values follow each trackbar's own scale. The dragged trackbar is passed to refreshControls
    // so only the others, its partner among them, are set back from the model.
    applyTrackbar(index, static_cast<float>(morvaneValueOfPosition(*moved, morvaneGenerateTrackbar(index).scale)),
                  *race);
    refreshControls(trackbar);
    view_->redraw(false);
}

void MorvaneTabGenerateC::onCommand(HWND window, int id, HWND control, int code)
{
    const std::optional<MorvaneRaceTab> race = morvaneRaceTab(raceTab_);
    // Locks are handled before the race test, so they toggle on any tab. BS_CHECKBOX does not
    // check itself, so the new state is sent to the box.
    if (id >= firstLockId && id < firstLockId + lockCount) {
        bool& flag = lockFlags[id - firstLockId];
        flag = !flag;
        SendMessageW(control, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    // Other ids, and both buttons when the tab maps to no group, go to the base class.
    if ((id != generateId && id != setAverageId) || !race) {
        QanWinTabControlC::onCommand(window, id, control, code);
        return;
    }
    // -1 is no trackbar's id, so a button press is never folded into a preceding drag's undo step.
    pushUndo(window, -1);
    if (id == generateId) {
        // The four rand locks go in column order: gender, age, caricature, asymmetry.
        face().randomizeFace(race->group, lockFlags[4], lockFlags[5], lockFlags[6], lockFlags[7]);
    } else {
        // Age and gender stay; the model applies its own lower limit to the caricature.
        face().setCaricature(race->group, 0, QAN_CARICATURE, 0.0f);
        // Both channels of caricature and of asymmetry are zeroed.
        face().setCaricature(race->group, 1, QAN_CARICATURE, 0.0f);
        face().setCaricature(race->group, 0, QAN_ASYMMETRY, 0.0f);
        face().setCaricature(race->group, 1, QAN_ASYMMETRY, 0.0f);
    }
    // nullptr leaves no trackbar out, because every control may have changed.
    refreshControls(nullptr);
    view_->redraw(false);
}

LRESULT MorvaneTabGenerateC::onSelChanging(HWND, WPARAM, NMHDR*)
{
    // Returning zero lets the tab selection change.
    return 0;
}

LRESULT MorvaneTabGenerateC::onSelChange(HWND window, WPARAM, NMHDR*)
{
    raceTab_ = static_cast<int>(SendMessageW(tabHwnd, TCM_GETCURSEL, 0, 0));
    // The undo tag is dropped so a drag on the new group begins its own undo step.
    forgetUndoTag(window);
    refreshControls(nullptr);
    return 0;
}

void MorvaneTabGenerateC::onPaint(HWND window)
{
    // Every repaint shows the face's current values, also after undo or changes on other pages.
    refreshControls(nullptr);
    // The trackbars and lock boxes are repainted with the page, so their thumbs and checks show
    // the values just set.
    for (const Item& item : items_)
        if (isTrackbarId(item.id) || (item.id >= firstLockId && item.id < firstLockId + lockCount))
            InvalidateRect(item.handle, nullptr, TRUE);
    QanWinTabControlC::onPaint(window);
}

void MorvaneTabGenerateC::measureTrackbar(HWND window, int width, int height)
{
    // Tick labels sit beside the thumb positions, which only the trackbar control knows.
    // The list of controls is being laid out anew: the trackbar of the last layout is found by id.
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(GetDlgItem(window, generateFirstTrackbarId), window, hinstance,
                               WS_CHILD | generateTrackbarStyle, width, height, thumbLengthFor(width));
    // Example: a thumb 10 high gives thumbHalf_ 5; with a channel starting at 8 and a height of
    // 200, the travel length is 200 - 10 - 16 = 174.
    thumbHalf_ = (parts.thumb.bottom - parts.thumb.top) / 2;
    channelStart_ = parts.channel.left;
    trackbarLength_ = height - 2 * thumbHalf_ - 2 * channelStart_;
}

int MorvaneTabGenerateC::tickY(int trackbarTop, int trackbarIndex, int position) const
{
    const MorvaneTrackbarScale& scale = morvaneGenerateTrackbar(trackbarIndex).scale;
    // Centres a small-font label on the thumb's centre at that position. With trackbarTop 100,
    // thumbHalf_ 5, channelStart_ 8, font 14, length 174 and a scale of -50 to 50, position 10
    // gives 100 + 5 + 8 - 7 + 174 * 60 / 100 = 210.
    return trackbarTop + thumbHalf_ + channelStart_ - smallFontHeight_ / 2 +
           trackbarLength_ * (position - scale.minimum) / (scale.maximum - scale.minimum);
}

void MorvaneTabGenerateC::addTickLabels(int x, int width, int trackbarTop, int trackbarIndex,
                                        const std::vector<int>& positions, unsigned firstString)
{
    // Each label gets id 0 and the string firstString + k, so the strings of one column are
    // consecutive.
    for (size_t k = 0; k < positions.size(); ++k)
        items_.push_back({nullptr, 0, L"static", 0,
                          boxAt(x, tickY(trackbarTop, trackbarIndex, positions[k]), width, layoutUnit_),
                          label(firstString + static_cast<unsigned>(k)), Font::small});
}

void MorvaneTabGenerateC::layoutColumns(int top, int C, int Q, int K, int M)
{
    const int u = layoutUnit_;
    const bool shapeAsymmetry = asymmetricControls_[0];
    const bool colourAsymmetry = asymmetricControls_[1];
    // The fourth column exists only if the model has an asymmetric shape or colour control, as
    // stored in onCreate.
    const int columns = shapeAsymmetry || colourAsymmetry ? 4 : 3;

    // Headings, then the trackbars of each column.
    for (int i = 0; i < columns; ++i) {
        const unsigned heading =
            i < 3 ? 34u + static_cast<unsigned>(i) : (shapeAsymmetry && colourAsymmetry ? 37u : 38u);
        items_.push_back({nullptr, 0, L"static", 0, boxAt(M + i * C, top, C, 2 * u), label(heading), Font::main});
    }
    const int trackbarTop = top + 5 * u / 2;
    const DWORD trackbarStyle = generateTrackbarStyle;
    for (int index = 0; index < 8; ++index) {
        const int column = index / 2;
        // In each column the even index sits at the left edge and the odd index Q + 1 pixels to
        // its right.
        int x = M + column * C + (index % 2 == 0 ? 0 : Q + 1);
        if (column == 3) {
            // A missing asymmetry trackbar gets no item, so trackbarWindow finds nothing for it.
            if (!(index == 6 ? shapeAsymmetry : colourAsymmetry))
                continue;
            // A lone colour trackbar takes the place of the shape one.
            if (index == 7 && !shapeAsymmetry)
                x = M + 3 * C;
        }
        items_.push_back({nullptr, generateFirstTrackbarId + index, TRACKBAR_CLASSW, trackbarStyle,
                          boxAt(x, trackbarTop, Q, K), L"", Font::main});
    }

    // Locks: sync under each pair, rand below it.
    const int lockX = Q / 2;
    const int syncY = trackbarTop + K + u / 4;
    const DWORD lockStyle = BS_CHECKBOX | WS_GROUP | WS_TABSTOP;
    for (int i = 0; i < columns; ++i)
        if (i < 3 || (shapeAsymmetry && colourAsymmetry))
            items_.push_back({nullptr, firstLockId + i, L"button", lockStyle,
                              boxAt(M + i * C + lockX, syncY, C - Q / 2 - 1, u), label(56), Font::small});
    for (int i = 0; i < columns; ++i)
        items_.push_back({nullptr, firstLockId + 4 + i, L"button", lockStyle,
                          boxAt(M + i * C + lockX, syncY + 6 * u / 5, C - Q / 2 - 1, u), label(57), Font::small});

    // Tick labels beside the second trackbar of each column.
    const int tickX = 2 * (Q + 1);
    const int tickWidth = C - 2 * Q - 3;
    // Positions are in each column's first-trackbar scale units; the strings run 39 to 42, 43 to
    // 47, 48 to 52 and 53 to 55.
    addTickLabels(M + tickX, tickWidth, trackbarTop, 0, {-40, -10, 10, 40}, 39);
    addTickLabels(M + C + tickX, tickWidth, trackbarTop, 2, {20, 30, 40, 50, 60}, 43);
    addTickLabels(M + 2 * C + tickX, tickWidth, trackbarTop, 4, {0, 5, 10, 20, 30}, 48);
    if (columns == 4)
        addTickLabels(M + 3 * C + tickX, tickWidth, trackbarTop, 6, {0, 10, 40}, 53);
}

void MorvaneTabGenerateC::layoutRaceColumns(int top, int C, int Q, int K, int M)
{
    const int u = layoutUnit_;
    // One heading spans all four race columns.
    items_.push_back({nullptr, 0, L"static", 0, boxAt(M, top, 4 * C, u), label(58), Font::main});
    const int trackbarTop = top + 3 * u / 2;
    for (int k = 0; k < 4; ++k) {
        // Race trackbars 8 to 11 take one per column, shifted right by half a trackbar and its
        // gap.
        items_.push_back({nullptr, generateFirstTrackbarId + 8 + k, TRACKBAR_CLASSW, generateTrackbarStyle,
                          boxAt(M + k * C + (Q + 1) / 2, trackbarTop, Q, K), L"", Font::main});
    }
    for (size_t k = 0; k < 4; ++k) {
        const int x = M + static_cast<int>(k) * C + 2 * (Q + 1);
        // The item indexes are recorded before each push so refreshControls can rewrite these
        // labels, whose text depends on the selected group.
        upperRaceLabels_[k] = items_.size();
        items_.push_back(
            {nullptr, 0, L"static", 0, boxAt(x, tickY(trackbarTop, 8, -10), C - 2 * Q - 3, u), L"", Font::small});
        lowerRaceLabels_[k] = items_.size();
        items_.push_back(
            {nullptr, 0, L"static", 0, boxAt(x, tickY(trackbarTop, 8, 10), C - 2 * Q - 3, u), L"", Font::small});
    }
}

void MorvaneTabGenerateC::layoutControls(HWND window)
{
    const int u = layoutUnit_;
    const int h = u / 2;
    const RECT R = displayArea(window);
    const int w = R.right - R.left;
    // The list is rebuilt in the same order every time; onSize depends on that to hand the old
    // handles back by index.
    items_.clear();

    // Title and the two step boxes with their buttons.
    const int L = R.left + h;
    // The top margin is 1/70 of the display area's height.
    const int T = R.top + (R.bottom - R.top) / 70;
    titleItem_ = items_.size();
    items_.push_back({nullptr, 0, L"static", SS_CENTER, boxAt(L, T, w - 2 * h, u), L"", Font::main});
    const int Y1 = T + 5 * u / 4;
    // Two boxes share the width with three half-unit gaps. Example: w 600 and h 8 give B = 288,
    // and a button width V = 105.
    const int B = (w - 3 * h) / 2;
    const int V = 11 * B / 30;
    const int buttonY = Y1 + 3 * u / 2;
    // Centres the caption, one unit high, on the button, which is 1.5 units high.
    const int captionY = buttonY + (3 * u / 2) / 2 - h;
    const int captionWidth = B - 5 * h / 2 - V;
    const int boxX[2] = {L, L + B + h};
    const int buttonIds[2] = {generateId, setAverageId};
    for (int i = 0; i < 2; ++i) {
        // Each box uses three consecutive strings, for its frame, button and caption: 26 to 28,
        // then 29 to 31.
        const unsigned first = i == 0 ? 26 : 29;
        items_.push_back({nullptr, 0, L"button", BS_GROUPBOX, boxAt(boxX[i], Y1, B, 4 * u), label(first), Font::main});
        items_.push_back({nullptr, buttonIds[i], L"button", BS_PUSHBUTTON | WS_TABSTOP,
                          boxAt(boxX[i] + h, buttonY, V, 3 * u / 2), label(first + 1), Font::main});
        items_.push_back({nullptr, 0, L"static", 0, boxAt(boxX[i] + h + V + h / 2, captionY, captionWidth, u),
                          label(first + 2), Font::main});
    }

    // Step 2: instructions over the attribute columns and the race columns.
    const int Y2 = Y1 + 4 * u + h;
    // The step-2 box reaches the display area's bottom less half a unit.
    const int E = R.bottom - Y2 - h;
    items_.push_back({nullptr, 0, L"button", BS_GROUPBOX, boxAt(L, Y2, w - 2 * h, E), label(32), Font::main});
    const int M = L + h;
    RECT wrapped = boxAt(0, 0, w - 4 * h, 0);
    {
        const ScopedWindowDc dc = ScopedWindowDc::client(window);
        const ScopedSelection selected(dc.get(), smallFont_.get());
        // DT_CALCRECT only measures the instruction's wrapped height in the small font; the device
        // context is released at the end of the block.
        DrawTextW(dc.get(), label(33).c_str(), -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    }
    const int H = wrapped.bottom - wrapped.top;
    items_.push_back({nullptr, 0, L"static", 0, boxAt(M, Y2 + 5 * u / 4, w - 4 * h, H), label(33), Font::small});

    // Example: w 600 and h 8 give columns C = 144 and trackbars Q = 23 wide.
    const int C = (w - 4 * h) / 4;
    const int Q = (w - 4 * h) / 25;
    const int Y3 = Y2 + 5 * u / 4 + H + h;
    const int G = E - 3 * h - H;
    // G is the height left under the instructions, shared by the two trackbar rows. Each row keeps
    // four units for headings and locks, so K is what remains of half of G.
    const int K = G / 2 - 4 * u;
    // Must run before the columns are laid out: tickY uses the thumb and channel sizes measured
    // here.
    measureTrackbar(window, Q, K);
    layoutColumns(Y3, C, Q, K, M);
    // The race row starts half of G plus 1.5 units below the attribute row.
    layoutRaceColumns(Y3 + 3 * u / 2 + G / 2, C, Q, K, M);
}

bool MorvaneTabGenerateC::createItems(HWND window)
{
    for (Item& item : items_) {
        // Creation stops at the first window that fails and returns false; handles already made
        // stay in items_.
        item.handle =
            CreateWindowExW(0, item.className, item.text.c_str(), WS_CHILD | WS_VISIBLE | item.style, item.box.left,
                            item.box.top, item.box.right - item.box.left, item.box.bottom - item.box.top, window,
                            morvaneControlId(item.id), hinstance, nullptr);
        if (item.handle == nullptr)
            return false;
        SendMessageW(item.handle, WM_SETFONT,
                     reinterpret_cast<WPARAM>(item.font == Font::main ? mainFont_.get() : smallFont_.get()), TRUE);
        // The index means something only for trackbars and is used only in that branch.
        const int index = item.id - generateFirstTrackbarId;
        if (isTrackbarId(item.id)) {
            const MorvaneGenerateTrackbar& trackbar = morvaneGenerateTrackbar(index);
            SendMessageW(item.handle, TBM_SETRANGE, TRUE, MAKELPARAM(trackbar.scale.minimum, trackbar.scale.maximum));
            SendMessageW(item.handle, TBM_SETPAGESIZE, 0, trackbar.pageSize);
            // Uses the same thumb length that measureTrackbar used, so the tick labels line up
            // with the thumbs.
            SendMessageW(item.handle, TBM_SETTHUMBLENGTH,
                         static_cast<WPARAM>(thumbLengthFor(item.box.right - item.box.left)), 0);
        } else if (item.id >= firstLockId && item.id < firstLockId + lockCount) {
            // Boxes start from the shared flags, so a recreated page shows the locks as they were
            // left.
            SendMessageW(item.handle, BM_SETCHECK, lockFlag(item.id) ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return true;
}

bool MorvaneTabGenerateC::onCreate(HWND window, CREATESTRUCTA* params)
{
    if (!QanWinTabControlC::onCreate(window, params))
        return false;
    // Both fonts come from the sizes set by setLayoutUnit.
    mainFont_.reset(morvaneCreatePageFont(layoutUnit_));
    smallFont_.reset(morvaneCreatePageFont(smallFontHeight_));
    if (!mainFont_ || !smallFont_)
        return false;
    for (unsigned i = 0; i < labels_.size(); ++i)
        labels_[i] = morvaneString(hinstance, 16 + i);
    SendMessageW(tabHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(mainFont_.get()), TRUE);
    for (size_t i = 0; i < raceTabCount; ++i) {
        raceTabIndexes_[i] = appendTab(labels_[i]);
        if (raceTabIndexes_[i] == -1)
            return false;
    }
    internalCheck(SendMessageW(tabHwnd, TCM_GETITEMCOUNT, 0, 0) == raceTabCount, ids::generateRaceTabCount);
    setCurSel(raceTab_);
    hwnd = window;
    for (int channel = 0; channel < 2; ++channel)
        asymmetricControls_[static_cast<size_t>(channel)] = face().sliderCount(channel, 1) > 0;
    layoutControls(window);
    if (!createItems(window))
        return false;
    refreshControls(nullptr);
    // Starts undo afresh, so the first drag on this page becomes its own step.
    forgetUndoTag(window);
    return true;
}

void MorvaneTabGenerateC::onDestroy(HWND window)
{
    forgetUndoTag(window);
    for (Item& item : items_)
        destroyWindowHandle(&item.handle);
    items_.clear();
    mainFont_.reset();
    smallFont_.reset();
    QanWinTabControlC::onDestroy(window);
}

void MorvaneTabGenerateC::onSize(HWND window, UINT type, int cx, int cy)
{
    // A minimized page, or one with no controls yet, is not laid out.
    if (type == SIZE_MINIMIZED || items_.empty())
        return;
    QanWinTabControlC::onSize(window, type, cx, cy);
    // The new layout fills items_ with null handles in the same order. Each old handle is put back
    // at its index and moved, in one batched scope that ends before the page is invalidated.
    std::vector<HWND> handles;
    for (const Item& item : items_)
        handles.push_back(item.handle);
    layoutControls(window);
    {
        ScopedDeferredMoves moves(static_cast<int>(items_.size()));
        for (size_t i = 0; i < items_.size() && i < handles.size(); ++i) {
            items_[i].handle = handles[i];
            moves.move(handles[i], items_[i].box, SWP_SHOWWINDOW | SWP_NOZORDER);
        }
    }
    InvalidateRect(window, nullptr, TRUE);
}
