/*
 * Blends the current face toward a target face read from an .mv file. Four vertical trackbars
 * weight the symmetric shape and colour, and the asymmetric shape and colour when the model has
 * them. onCreate takes the face as it is as the anchor. Each trackbar position from -50 to 150
 * becomes a weight of position/100, passed to the face's tween of anchor and target. Loading a
 * target renders three previews of it and then reapplies the blend. A qanMsgTweenAnchor message
 * makes the blended face the new anchor and returns every trackbar to 0.
 */
#include "plastiq/pages/MorvaneTabTween.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/pages/PageUndo.h"
#include "plastiq/layout/TrackbarMeasure.h"
#include "plastiq/util/QutMessageBox.h"
#include "common/FilePaths.h"
#include "plastiq/view/QanFrameCapture.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "plastiq/view/QanWin3dCSam.h"
#include "platform/win/ScopedDc.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int trackbarCount = 4;
// The 200 positions give weights from -0.5 to 1.5: 0 gives weight 0, 100 gives 1 and 150 gives
// 1.5.
constexpr int minimumPosition = -50;
constexpr int maximumPosition = 150;
// The labels_ entries are loaded from consecutive string ids, starting at this one, in order.
constexpr int firstLabelString = 101;
// Front, 30 degrees and profile, all seen from slightly above.
constexpr float previewAzimuths[3] = {0.0f, 0.5235988f, 1.5707964f};
constexpr float previewElevation = 0.2f;
// Each mark is drawn level with the thumb's centre at that position.
constexpr int markValues[5] = {-50, 0, 50, 100, 150};
// The labels have ids of their own only so that a new layout can move them.
constexpr int targetLabelId = 1410;
constexpr int firstMarkId = 1413;

// The other trackbar of a sync-locked pair: shape and colour of one symmetry.
int partnerOf(int index)
{
    // Flipping the low bit pairs 0 with 1 and 2 with 3.
    return index ^ 1;
}

} // namespace

MorvaneTabTweenC::MorvaneTabTweenC() : MorvanePlacedControlsPageC("MorvaneTabTween", false)
{
    // These are built-in labels, and onCreate replaces each from the string table. Index 3 or 4
    // heads the asymmetric pair, 5 to 9 are the five marks, and 10 labels both sync locks.
    labels_ = {L"Target Face:",
               L"Load Target",
               L"Symmetry  \r\nS  /  C  ",
               L"Asymmetry  \r\nS  /  C  ",
               L"Asymmetry",
               L"Less similar",
               L"Current",
               L"In between",
               L"Target",
               L"Exaggerate",
               L"Sync Lock"};
}

QanCompSamC& MorvaneTabTweenC::face() const
{
    return *view_->faceModel();
}

LRESULT MorvaneTabTweenC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != qanMsgTweenAnchor)
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    // The face as it is now becomes the anchor, which is handled by reanchor.
    reanchor();
    return 0;
}

void MorvaneTabTweenC::layoutControls(HWND window)
{
    const int u = layoutUnit_;
    RECT client;
    GetClientRect(window, &client);
    const int L = client.left;
    const int W = client.right - client.left;
    placed_.clear();

    placed_.push_back({targetLabelId, L"static", 0, morvaneBoxAt(L, client.top, W, u), labels_[0]});
    // Three square previews share the width with 20-pixel gaps. W = 340 gives s = 100 and lefts of
    // 0, 120 and 240.
    const int s = (W - 40) / 3;
    for (int i = 0; i < 3; ++i)
        previewBoxes_[static_cast<size_t>(i)] = morvaneBoxAt(L + i * (s + 20), client.top + 3 * u / 2, s, s);
    const int buttonTop = client.top + 3 * u / 2 + s + u;
    // The Load Target button takes about two thirds of the width. The asymmetric heading and
    // trackbar pair are right-aligned to its right edge.
    const int buttonWidth = (2 * W - 40) / 3;
    placed_.push_back({loadTargetId, L"button", BS_PUSHBUTTON | WS_TABSTOP,
                       morvaneBoxAt(L, buttonTop, buttonWidth, 3 * u / 2), labels_[1]});

    const int labelTop = buttonTop + 3 * u / 2 + u / 2;
    placed_.push_back({targetLabelId + 1, L"static", SS_CENTER, morvaneBoxAt(L, labelTop, 7 * u, 2 * u), labels_[2]});
    // The asymmetric heading appears only when some channel has asymmetric sliders. With both
    // channels it uses label 3, with one it uses label 4.
    if (asymmetric_[0] || asymmetric_[1]) {
        const std::wstring& text = asymmetric_[0] && asymmetric_[1] ? labels_[3] : labels_[4];
        placed_.push_back({targetLabelId + 2, L"static", SS_CENTER,
                           morvaneBoxAt(L + buttonWidth - 7 * u, labelTop, 7 * u, 2 * u), text});
    }
    // asymmetric_ must be set before this runs. onCreate fills it before it creates the controls.
    layoutTrackbars(labelTop, client.bottom);
}

void MorvaneTabTweenC::layoutTrackbars(int labelTop, int bottom)
{
    const int u = layoutUnit_;
    RECT client;
    GetClientRect(hwnd, &client);
    const int L = client.left;
    // The asymmetric pair's cell is 7 units wide and ends where the Load Target button ends.
    const int pairLefts[2] = {L, L + (2 * (client.right - client.left) - 40) / 3 - 7 * u};
    const int width = 7 * u / 4;
    // o centres two trackbars, 5 pixels apart, in a cell 7 units wide. With u = 16: width 28 and o
    // = (112 - 56 - 5) / 2 = 25.
    const int o = (7 * u - 2 * width - 5) / 2;
    const int top = labelTop + 2 * u + 5;
    // The trackbars reach down to the sync locks at the foot of the page: a longer channel
    // gives the 200 positions more room.
    const int t = std::max((bottom - labelTop - 2 * u - 15) / 2, bottom - top - u / 4 - u - u / 2);
    const bool present[trackbarCount] = {true, true, asymmetric_[0], asymmetric_[1]};

    int xs[trackbarCount] = {};
    for (int i = 0; i < trackbarCount; ++i) {
        const int pair = i / 2;
        // Only the asymmetric pair can be single, when exactly one channel has asymmetric sliders.
        const bool single = pair == 1 && present[2] != present[3];
        // A trackbar without its partner stands where the middle of the pair would be.
        xs[i] = pairLefts[pair] + (single ? (7 * u - width) / 2 : o + (i % 2) * (width + 5));
        if (!present[i])
            continue;
        // The thumbs of the two pairs point in opposite directions, toward the marks placed
        // between the pairs.
        const DWORD side = pair == 0 ? TBS_RIGHT : TBS_LEFT;
        placed_.push_back({firstTrackbarId + i, TRACKBAR_CLASSW, TBS_VERT | TBS_NOTICKS | side | WS_TABSTOP,
                           morvaneBoxAt(xs[i], top, width, t), L""});
    }
    placed_.push_back({syncLockId, L"button", BS_CHECKBOX | WS_TABSTOP,
                       morvaneBoxAt(pairLefts[0], top + t + u / 4, 7 * u, u), labels_[10]});
    // The second lock exists only when both asymmetric trackbars do.
    if (present[2] && present[3])
        placed_.push_back({asymmetricSyncLockId, L"button", BS_CHECKBOX | WS_TABSTOP,
                           morvaneBoxAt(pairLefts[1], top + t + u / 4, 7 * u, u), labels_[10]});
    // The marks fill the gap from the right side of trackbar 1 to the first asymmetric trackbar
    // shown. With no asymmetric trackbar they run to where that pair would start.
    const int rightEdge = present[2] ? xs[2] : present[3] ? xs[3] : pairLefts[1] + o;
    layoutMarks(hwnd, top, t, xs[1] + width + 1, rightEdge);
}

void MorvaneTabTweenC::layoutMarks(HWND window, int trackbarTop, int trackbarHeight, int left, int right)
{
    // The marks face the thumb's positions, which only a trackbar of this size can tell.
    const MorvaneTrackbarParts parts =
        morvaneMeasureTrackbar(control(firstTrackbarId), window, hinstance, WS_CHILD | TBS_VERT | TBS_NOTICKS,
                               7 * layoutUnit_ / 4, trackbarHeight, 0);
    const RECT& thumb = parts.thumb;
    const RECT& channel = parts.channel;
    // A vertical trackbar reports its channel as if it lay on its side.
    const int thumbHeight = thumb.bottom - thumb.top;
    const int channelTop = channel.left;
    // travel is the distance the thumb's centre covers: the height, less one thumb, less the
    // channel inset at both ends.
    const int travel = trackbarHeight - thumbHeight - 2 * channelTop;
    for (size_t k = 0; k < 5; ++k) {
        // Example: trackbarTop 100, thumb 20 high, channelTop 8, u 16, travel 200. The 50 mark
        // gets y = 100 + 10 + 8 - 8 + 200 * 100 / 200 = 210. Its label, 16 high, is then centred
        // on 218, which is where the thumb's centre sits.
        const int y = trackbarTop + thumbHeight / 2 + channelTop - layoutUnit_ / 2 +
                      travel * (markValues[k] - minimumPosition) / (maximumPosition - minimumPosition);
        placed_.push_back({firstMarkId + static_cast<int>(k), L"static", SS_CENTER,
                           morvaneBoxAt(left, y, right - left, layoutUnit_), labels_[5 + k]});
    }
}

void MorvaneTabTweenC::setUpControls(HWND window)
{
    for (int i = 0; i < trackbarCount; ++i) {
        HWND trackbar = control(firstTrackbarId + i);
        if (trackbar == nullptr)
            continue;
        // The range is set before the position, so every stored position from -50 to 150 is
        // accepted.
        SendMessageW(trackbar, TBM_SETRANGEMIN, FALSE, minimumPosition);
        SendMessageW(trackbar, TBM_SETRANGEMAX, FALSE, maximumPosition);
        SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 10);
        // The thumb is placed only when the position changes, and 0 is a new trackbar's
        // position already: pass through another one on the way.
        const int position = positions_[static_cast<size_t>(i)];
        // Example: a stored position of 0 goes through 150 first, and one of 150 goes through -50.
        // Either way the final call is a real change.
        qanSetTrackbarPos(trackbar, position == maximumPosition ? minimumPosition : maximumPosition);
        qanSetTrackbarPos(trackbar, position);
    }
    CheckDlgButton(window, syncLockId, syncLock_ ? BST_CHECKED : BST_UNCHECKED);
    // The asymmetric lock's box exists only when both asymmetric trackbars do.
    if (control(asymmetricSyncLockId) != nullptr)
        CheckDlgButton(window, asymmetricSyncLockId, asymmetricSyncLock_ ? BST_CHECKED : BST_UNCHECKED);
}

bool MorvaneTabTweenC::onCreate(HWND window, CREATESTRUCTA*)
{
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i] = morvaneString(hinstance, firstLabelString + static_cast<unsigned>(i));
    // A target loaded before the page last closed is not kept; the weights and locks are.
    face().getCoeffs(anchor_);
    // While the target equals the anchor, every weight leaves the face unchanged, until a target
    // is loaded.
    target_ = anchor_;
    // A channel has asymmetric trackbars only if the face has asymmetric sliders on that channel.
    // This must be known before the controls are laid out.
    for (int channel = 0; channel < 2; ++channel)
        asymmetric_[static_cast<size_t>(channel)] = face().sliderCount(channel, 1) > 0;
    if (!createPlacedControls(window))
        return false;
    setUpControls(window);
    // Forgetting the tag makes the first trackbar move here start an undo step of its own.
    forgetUndoTag(window);
    return true;
}

void MorvaneTabTweenC::onDestroy(HWND window)
{
    forgetUndoTag(window);
    for (MorvaneDib& preview : previews_)
        preview.reset();
    MorvanePlacedControlsPageC::onDestroy(window);
}

void MorvaneTabTweenC::onCommand(HWND window, int id, HWND control, int code)
{
    switch (id) {
    case loadTargetId: {
        std::string folder;
        // When openFolder_ can read a folder, it seeds lastFolder for the dialog. lastFolder is
        // written back through openFolder_ afterwards.
        if (openFolder_.read && openFolder_.read(folder))
            lastFolder = folder;
        int filterIndex = 1;
        const std::string path = getOpenFileName(window, "Morvane File (*.mv)\0*.mv\0", &filterIndex);
        if (openFolder_.write)
            openFolder_.write(lastFolder);
        // Nothing loads when the dialog returns no path.
        if (!path.empty())
            loadTarget(window, path);
        break;
    }
    case syncLockId:
    case asymmetricSyncLockId: {
        // Each lock flips its own flag, and its check box is set to match.
        bool& flag = id == syncLockId ? syncLock_ : asymmetricSyncLock_;
        flag = !flag;
        CheckDlgButton(window, id, flag ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
    default:
        QanWinBasicC::onCommand(window, id, control, code);
        break;
    }
}

bool MorvaneTabTweenC::loadTarget(HWND window, std::string path)
{
    // When the path as given does not exist, .mv is appended, so a name typed without an extension
    // still loads.
    if (!qutFileExists(path))
        path += ".mv";
    int32_t geometryId = 0;
    int32_t textureId = 0;
    QanCoeffSet read;
    if (!qanReadMvCoeffs(path, geometryId, textureId, read)) {
        qutMessageBoxA(window, "Unable to load face data.", "Error", MB_ICONERROR);
        return false;
    }
    // The file must have been written for the same geometry and texture bases as the current face.
    if (geometryId != face().geometryBasisId() || textureId != face().textureBasisId()) {
        qutMessageBoxA(window, "Incompatible MV version.", "Error", MB_ICONERROR);
        return false;
    }
    for (int b = 0; b < 4; ++b) {
        const QanBlock& wanted = target_.block(b);
        QanBlock& block = read.block(b);
        // A block the model lacks is dropped; one the file lacks is a zero face there, as
        // opening the file would make it.
        if (wanted.rows() == 0)
            block = wanted;
        else if (block.rows() == 0)
            block = qanZeroColumn(wanted.rows());
        // A row count that still differs does not fit the model, for example a file block of 40
        // rows where the model wants 50.
        if (block.rows() != wanted.rows()) {
            qutMessageBoxA(window, "MV file corrupted.  Unable to load data.", "Error", MB_ICONERROR);
            return false;
        }
    }
    // target_ changes only after every check passes, so a failed load keeps the earlier target and
    // its previews.
    target_ = read;
    rebuildPreviews(window);
    return true;
}

void MorvaneTabTweenC::rebuildPreviews(HWND window)
{
    for (MorvaneDib& preview : previews_)
        preview.reset();
    // The previews see the target from the default camera, whatever the view was turned to.
    view_->resetView();
    // The face holds the target only for the captures. applyBlend below puts the anchor-target
    // blend back.
    face().setCoeffs(target_);
    for (size_t i = 0; i < previews_.size(); ++i) {
        view_->setAzimuthElevation(previewAzimuths[i], previewElevation);
        previews_[i].reset(morvaneDibOf(qanCaptureFrame(*view_)));
    }
    // Positions are reread from the trackbars, with 0 for any trackbar that does not exist.
    for (int i = 0; i < trackbarCount; ++i) {
        HWND trackbar = control(firstTrackbarId + i);
        positions_[static_cast<size_t>(i)] =
            trackbar != nullptr ? static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0)) : 0;
    }
    applyBlend();
    view_->resetView();
    view_->redraw(false);
    // Only the row of previews is repainted, from the first box's top-left corner to the third
    // box's bottom-right corner.
    RECT row{previewBoxes_[0].left, previewBoxes_[0].top, previewBoxes_[2].right, previewBoxes_[2].bottom};
    InvalidateRect(window, &row, TRUE);
}

void MorvaneTabTweenC::applyBlend()
{
    // Position 50 gives weight 0.5, and -50 gives -0.5.
    const auto weight = [this](int i) { return static_cast<float>(positions_[static_cast<size_t>(i)]) / 100.0f; };
    face().tween(anchor_, target_, weight(0), weight(1), weight(2), weight(3));
    view_->redraw(false);
}

void MorvaneTabTweenC::reanchor()
{
    // The face itself does not change here. It becomes the base that later trackbar moves blend
    // away from, with every weight back at 0.
    face().getCoeffs(anchor_);
    positions_.fill(0);
    for (int i = 0; i < trackbarCount; ++i)
        if (HWND trackbar = control(firstTrackbarId + i))
            qanSetTrackbarPos(trackbar, 0);
}

void MorvaneTabTweenC::moveTrackbar(int index, int position)
{
    positions_[static_cast<size_t>(index)] = position;
    if (HWND trackbar = control(firstTrackbarId + index))
        qanSetTrackbarPos(trackbar, position);
}

void MorvaneTabTweenC::onVScroll(HWND window, HWND trackbar, int code, int position)
{
    // A trackbar's index is its control id less firstTrackbarId. Any other scroll source goes to
    // the base handler.
    const int index = trackbar != nullptr ? GetDlgCtrlID(trackbar) - firstTrackbarId : -1;
    if (index < 0 || index >= trackbarCount) {
        QanWinBasicC::onVScroll(window, trackbar, code, position);
        return;
    }
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    // Every notification pushes; the undo ring keeps one step for a run of one trackbar.
    morvanePushUndo(window, firstTrackbarId + index, face());
    // A notification that carries no new position still pushes, but moves nothing.
    if (!moved)
        return;
    const bool locked = index < 2 ? syncLock_ : asymmetricSyncLock_;
    // With the pair's lock on, the partner takes the same position, if it exists. Moving trackbar
    // 2 to 80 also sets trackbar 3 to 80.
    if (locked && control(firstTrackbarId + partnerOf(index)) != nullptr)
        moveTrackbar(partnerOf(index), *moved);
    positions_[static_cast<size_t>(index)] = *moved;
    applyBlend();
}

void MorvaneTabTweenC::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    for (size_t i = 0; i < previews_.size(); ++i) {
        const RECT& box = previewBoxes_[i];
        // A preview box with no capture yet is filled white.
        if (!previews_[i].empty())
            previews_[i].draw(dc, box.left, box.top, box.right - box.left, box.bottom - box.top);
        else
            FillRect(dc, &previewBoxes_[i], static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
}
