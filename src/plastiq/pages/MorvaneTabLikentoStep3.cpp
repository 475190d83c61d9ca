/*
 * Runs the point-placing step for one photograph of the shared photo set. layout sizes a photo box
 * and a guide box, and renderPhoto and renderGuide scale each picture into a bitmap with a view
 * mapping. onPaint then draws both bitmaps with green crosses at their points. Mouse handling
 * edits the slot's points in place: a left press moves one point or all of them, and a
 * right-button drag scales them all. Rotation turns the photograph and its points together, and
 * refinement swaps the full view for a resampled region and disables rotation until it is left.
 */
#include "plastiq/pages/MorvaneTabLikentoStep3.h"

#include "plastiq/image/QimImgOps.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedSavedDc.h"
#include "platform/win/ScopedSelection.h"

#include <windowsx.h>

#include <algorithm>

namespace {

const wchar_t* const instructions =
    L"Use the rotate buttons to ensure the image is upright.\r\n\r\n"
    L"Assign feature points as shown on the right.\r\n\r\n"
    L"Right mouse button scales all the points.\r\n\r\n"
    L"Left mouse button moves all the points if a specific point is not selected.\r\n\r\n"
    L"If the face is very small in the image, assign the points anyway - you'll get "
    L"another chance to refine them.\r\n\r\n";

// A point is under the pointer within this many screen pixels on both axes.
constexpr int pickRadius = 6;
// Each right-drag mouse message scales the points by one of these factors. Three upward messages
// give 1.02 cubed, about 1.061.
constexpr float shrinkPerMessage = 0.98f;
constexpr float growPerMessage = 1.02f;

// Any kind other than the two profiles, the frontal one included, gets the front guide bitmap.
WORD guideId(LikentoKind kind)
{
    switch (kind) {
    case LikentoKind::leftProfile:
        return MORVANE_BITMAP_GUIDE_LEFT;
    case LikentoKind::rightProfile:
        return MORVANE_BITMAP_GUIDE_RIGHT;
    default:
        return MORVANE_BITMAP_GUIDE_FRONT;
    }
}

// The kinds take consecutive string resources, offset from the base id by the kind's numeric
// value.
unsigned titleSuffixId(LikentoKind kind)
{
    return 132 + unsigned(kind);
}

// The picture sits at the view's offsets inside the box and takes the view's width and height. The
// box is in page coordinates, so the result is too.
RECT pictureRect(const RECT& box, const LikentoViewMapping& view)
{
    return {box.left + view.offsetX, box.top + view.offsetY, box.left + view.offsetX + view.width,
            box.top + view.offsetY + view.height};
}

// Setting the class cursor keeps it shown when default WM_SETCURSOR handling runs, and SetCursor
// shows it at once. Every window of the class shares the class cursor, so onDestroy puts the arrow
// back.
void setPageCursor(HWND window, HCURSOR cursor)
{
    SetClassLongPtrW(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
}

} // namespace

MorvaneTabLikentoStep3C::~MorvaneTabLikentoStep3C() = default;

void MorvaneTabLikentoStep3C::setPhoto(LikentoKind kind, MorvanePhotoSet* photos)
{
    kind_ = kind;
    photos_ = photos;
}

// Each mouse message handled here returns 0. Everything else goes to the step page's own handler.
LRESULT MorvaneTabLikentoStep3C::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        onMouseMove(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onLeftButtonDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        endLeftDrag();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: what the press took is let go, and the rest of this press
        // moves nothing.
        if (reinterpret_cast<HWND>(lParam) != window)
            endLeftDrag();
        return 0;
    default:
        break;
    }
    return MorvaneLikentoStepPageC::windowProc(window, message, wParam, lParam);
}

// Builds the title, the instructions and the rotate buttons, and fails if any of them cannot be
// made. It then makes sure the slot has a full set of points before any drawing or dragging reads
// them.
bool MorvaneTabLikentoStep3C::createControls(HWND window)
{
    const std::wstring title = morvaneString(hinstance, 132) + morvaneString(hinstance, titleSuffixId(kind_));
    title_ = makeControl(window, L"edit", title, ES_READONLY, 0);
    text_ = makeControl(window, L"edit", instructions, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0);
    rotateLeft_ = makeControl(window, L"button", morvaneString(hinstance, 137), WS_TABSTOP, rotateLeftId);
    rotateRight_ = makeControl(window, L"button", morvaneString(hinstance, 138), WS_TABSTOP, rotateRightId);
    if (title_ == nullptr || text_ == nullptr || rotateLeft_ == nullptr || rotateRight_ == nullptr)
        return false;
    const QimRgbaImage& picture = photo();
    // Points kept from an earlier visit stay. A set of any other size, an empty one included, is
    // replaced by the kind's template laid out for this picture's width and height.
    if (points().size() != likentoPointCount(kind_))
        points() = likentoPlaceTemplate(kind_, picture.width(), picture.height());
    guide_ = morvaneBitmapResource(hinstance, guideId(kind_));
    // A page made again in the refinement view (after a change of tab) shows it again.
    EnableWindow(rotateLeft_, !refining_);
    EnableWindow(rotateRight_, !refining_);
    return true;
}

// The arrow is put back on the class because setPageCursor changed it for every window of the
// class. Ending the drag while hwnd is still set lets it release a capture this page holds.
void MorvaneTabLikentoStep3C::onDestroy(HWND window)
{
    setPageCursor(window, LoadCursor(nullptr, IDC_ARROW));
    guideDib_.reset();
    photoDib_.reset();
    endLeftDrag();
    MorvaneLikentoStepPageC::onDestroy(window);
}

// Each bitmap is scaled to its box's size, so both are rebuilt after the boxes move, and then the
// whole page is erased and repainted.
void MorvaneTabLikentoStep3C::layOut(HWND window, int width, int height)
{
    layout(width, height);
    renderGuide();
    renderPhoto();
    InvalidateRect(window, nullptr, TRUE);
}

// Splits the page into a title row, the instructions, a photo box on the left, and a guide column
// on the right with the rotate buttons below the guide. Take u = 20, width 600, height 480 and a
// wrapped text 150 high. Then gw = max(590/3, 140) = 196 and a = 480 - 60 - 150 = 270, so
// photoBox_ is {0, 210, 384, 480}. Next, m = (270 - 60 - 180)/4 = 7, so guideBox_ is {404, 217,
// 600, 397}. The buttons sit at y 404 and 441, each 30 high.
void MorvaneTabLikentoStep3C::layout(int width, int height)
{
    const int u = layoutUnit_;
    const int gw = std::max((width - u / 2) / 3, 7 * u);
    MoveWindow(title_, 0, 0, width, u + 4, TRUE);
    const int textHeight = std::min(wrappedTextHeight(hwnd, instructions, width), 3 * height / 8);
    placeText(text_, instructions, 2 * u, width, 3 * height / 8);
    // The text starts at 2u, so the photo box begins at 3u plus the text height, one unit below
    // the text.
    const int a = height - 3 * u - textHeight;
    photoBox_ = {0, height - a, width - gw - u, height};
    const int guideHeight = 3 * height / 8;
    const int m = (a - 2 * (3 * u / 2) - guideHeight) / 4;
    guideBox_ = {width - gw, height - a + m, width, height - a + m + guideHeight};
    MoveWindow(rotateLeft_, width - gw, guideBox_.bottom + m, gw, 3 * u / 2, TRUE);
    MoveWindow(rotateRight_, width - gw, guideBox_.bottom + 2 * m + 3 * u / 2, gw, 3 * u / 2, TRUE);
}

// The guide is fitted to the whole guide box. A box with no room leaves guideDib_ empty, and
// onPaint then fills the box white.
void MorvaneTabLikentoStep3C::renderGuide()
{
    guideView_ = likentoFullView(guide_.width(), guide_.height(), guideBox_.right - guideBox_.left,
                                 guideBox_.bottom - guideBox_.top);
    guideDib_.reset();
    if (guideView_.width <= 0 || guideView_.height <= 0)
        return;
    QimRgbaImage picture;
    qimResizeArea(guide_, guideView_.width, guideView_.height, picture);
    guideDib_.reset(morvaneDibOf(picture));
}

void MorvaneTabLikentoStep3C::renderPhoto()
{
    // A new view ends a left drag: it measures the pointer's way from the press in the view the
    // press was made in.
    endLeftDrag();
    const QimRgbaImage& source = photo();
    const int boxWidth = photoBox_.right - photoBox_.left;
    const int boxHeight = photoBox_.bottom - photoBox_.top;
    // In refinement the view is built from the points and the kind, and it names a source region
    // from originX to endX and originY to endY, which qimResampleRegion scales into the box.
    // Otherwise the whole photograph is fitted to the box.
    photoView_ = refining_ ? likentoRefinementView(points(), kind_, source.width(), boxWidth, boxHeight)
                           : likentoFullView(source.width(), source.height(), boxWidth, boxHeight);
    photoDib_.reset();
    // A photograph not yet loaded, or a box with no room, leaves photoDib_ empty. onPicture then
    // reports false and onPaint shows a white box.
    if (photoView_.width <= 0 || photoView_.height <= 0 || !source.allocated())
        return;
    QimRgbaImage picture;
    if (refining_)
        qimResampleRegion(photoView_.originX, photoView_.originY, photoView_.endX, photoView_.endY, photoView_.width,
                          photoView_.height, source, picture);
    else
        qimResizeArea(source, photoView_.width, photoView_.height, picture);
    photoDib_.reset(morvaneDibOf(picture));
}

// Draws the guide with its template points and the photo with the slot's points in the same way.
// Guide crosses have an arm of 3 pixels and photo crosses an arm of 5.
void MorvaneTabLikentoStep3C::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    const struct {
        const RECT& box;
        const MorvaneDib& picture;
        const LikentoViewMapping& view;
        const LikentoPoints& points;
        int arm;
    } shown[] = {{guideBox_, guideDib_, guideView_, likentoTemplate(kind_), 3},
                 {photoBox_, photoDib_, photoView_, points(), 5}};
    for (const auto& s : shown) {
        if (s.picture.empty()) {
            FillRect(dc, &s.box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            continue;
        }
        // Only the margin around the picture is filled, so a repaint without erasing does not flicker.
        const RECT picture = pictureRect(s.box, s.view);
        const ScopedRegion margin(CreateRectRgnIndirect(&s.box));
        const ScopedRegion inner(CreateRectRgnIndirect(&picture));
        CombineRgn(margin.get(), margin.get(), inner.get(), RGN_DIFF);
        FillRgn(dc, margin.get(), GetSysColorBrush(COLOR_BTNFACE));
        s.picture.draw(dc, picture.left, picture.top, s.view.width, s.view.height);
        drawCrosses(dc, s.box, s.view, s.points, s.arm);
    }
}

void MorvaneTabLikentoStep3C::drawCrosses(HDC dc, const RECT& box, const LikentoViewMapping& view,
                                          const LikentoPoints& shownPoints, int arm) const
{
    // The crosses stay inside their box: the page repaints only the box after a drag, so an arm
    // drawn beyond it would stay on the screen after its point moved away.
    const ScopedSavedDc saved(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    const ScopedPen pen(CreatePen(PS_SOLID, 1, RGB(0, 255, 0)));
    const ScopedSelection selected(dc, pen.get());
    for (const LikentoPoint& p : shownPoints) {
        const LikentoScreenPoint s = likentoToScreen(view, p);
        const int x = box.left + s.x;
        const int y = box.top + s.y;
        // LineTo leaves out its end pixel, so ending at arm + 1 makes each stroke cover arm pixels
        // on both sides of the point. An arm of 5 gives a cross 11 pixels wide and 11 high.
        MoveToEx(dc, x - arm, y, nullptr);
        LineTo(dc, x + arm + 1, y);
        MoveToEx(dc, x, y - arm, nullptr);
        LineTo(dc, x, y + arm + 1);
    }
}

// Rotation is refused while refining, checked here as well as by disabling the buttons.
void MorvaneTabLikentoStep3C::onCommand(HWND, int id, HWND, int code)
{
    if (code == BN_CLICKED && (id == rotateLeftId || id == rotateRightId) && !refining_)
        rotate(id == rotateRightId);
}

void MorvaneTabLikentoStep3C::rotate(bool clockwise)
{
    QimRgbaImage& picture = photo();
    if (!picture.allocated())
        return;
    // The points turn with the photograph, so each stays on the feature it marks.
    likentoRotatePoints(points(), clockwise, picture.width(), picture.height());
    // The order matters: likentoRotatePoints was given the width and height from before the turn,
    // which picture keeps until the assignment below.
    QimRgbaImage turned;
    qimRotate90(clockwise, picture, turned);
    picture = turned;
    RECT client;
    GetClientRect(hwnd, &client);
    // The turned photograph has a new shape, so the photo view and its bitmap are made again for
    // the current client size.
    layout(client.right, client.bottom);
    renderPhoto();
    InvalidateRect(hwnd, &photoBox_, TRUE);
}

// Looks in the slot's points for one within pickRadius of the page position, after moving it into
// photo-box coordinates. It reads photos_ directly because points() is not const. onMouseMove
// treats a negative result as no point.
int MorvaneTabLikentoStep3C::pointNear(int x, int y) const
{
    return likentoPointAt(photoView_, photos_->points[slot()], x - photoBox_.left, y - photoBox_.top, pickRadius);
}

// With no bitmap, no position counts as on the picture.
bool MorvaneTabLikentoStep3C::onPicture(int x, int y) const
{
    return !photoDib_.empty() && likentoOnPicture(photoView_, x - photoBox_.left, y - photoBox_.top);
}

void MorvaneTabLikentoStep3C::onLeftButtonDown(HWND window, int x, int y)
{
    // The press decides what the drag moves, once: chosen again at each movement, the point would
    // change to any other point it passes, and a quick first movement would miss it.
    leftDrag_.press(photoView_, points(), x - photoBox_.left, y - photoBox_.top, pickRadius);
    dragging_ = leftDrag_.takesPoints();
    anchorX_ = x;
    anchorY_ = y;
    // The page keeps the mouse until the release, so what was taken follows the pointer beyond the
    // page and a release there ends the drag.
    if (dragging_)
        SetCapture(window);
}

// Only a left drag that took points clears dragging_, so a right-button drag keeps its state here.
// The capture is released only when this page holds it.
void MorvaneTabLikentoStep3C::endLeftDrag()
{
    if (leftDrag_.takesPoints())
        dragging_ = false;
    leftDrag_.release();
    if (hwnd != nullptr && GetCapture() == hwnd)
        ReleaseCapture();
}

// Sets the cursor, then carries on a left drag or scales the points for a right drag. The cursor
// is chosen in this order: the arrow off the picture, the move cursor with the right button, the
// cross over a point, and otherwise the place cursor.
void MorvaneTabLikentoStep3C::onMouseMove(HWND window, int x, int y, WPARAM buttons)
{
    const bool inside = onPicture(x, y);
    const bool left = (buttons & MK_LBUTTON) != 0;
    const bool right = (buttons & MK_RBUTTON) != 0;
    // During a drag, the point is looked for at the last recorded place rather than the current
    // one.
    const int selected = dragging_ ? pointNear(anchorX_, anchorY_) : pointNear(x, y);
    if (!inside)
        setPageCursor(window, LoadCursor(nullptr, IDC_ARROW));
    else if (right)
        setPageCursor(window, LoadCursorW(hinstance, MAKEINTRESOURCEW(MORVANE_CURSOR_MOVE_POINT)));
    else if (selected >= 0)
        setPageCursor(window, LoadCursor(nullptr, IDC_CROSS));
    else
        setPageCursor(window, LoadCursorW(hinstance, MAKEINTRESOURCEW(MORVANE_CURSOR_PLACE_POINT)));
    const QimRgbaImage& source = photo();
    if (left) {
        // What the press took follows the pointer wherever it goes, as far as the photograph's edge.
        const std::optional<LikentoPoints> moved =
            leftDrag_.follow(photoView_, x - photoBox_.left, y - photoBox_.top, source.width(), source.height());
        anchorX_ = x;
        anchorY_ = y;
        if (moved) {
            // Only the photo box is repainted, without erasing, since onPaint fills its margin
            // itself.
            points() = *moved;
            InvalidateRect(window, &photoBox_, FALSE);
        }
        return;
    }
    // Without the left button a left drag is over, even when its release went unseen.
    endLeftDrag();
    // Leaving the picture or letting go of the right button ends a right drag, so the next one
    // starts afresh.
    if (!inside || !right) {
        dragging_ = false;
        return;
    }
    // A right-button drag starts at its first movement on the picture.
    if (!dragging_) {
        dragging_ = true;
        anchorX_ = x;
        anchorY_ = y;
    }
    // The change is judged from the last message's place. A move down of any size shrinks, a move
    // up grows, and a purely sideways move keeps the scale.
    const float factor = y > anchorY_ ? shrinkPerMessage : y < anchorY_ ? growPerMessage : 1.0f;
    likentoScalePoints(points(), factor, source.width(), source.height());
    anchorX_ = x;
    anchorY_ = y;
    InvalidateRect(window, &photoBox_, FALSE);
}

// Reads the slot directly so it works on a const page. The answer comes from the points, the kind,
// the photograph's height and the photo box's height.
bool MorvaneTabLikentoStep3C::needsRefinement() const
{
    const QimRgbaImage& source = photos_->photos[slot()];
    return likentoNeedsRefinement(photos_->points[slot()], kind_, source.height(), photoBox_.bottom - photoBox_.top);
}

void MorvaneTabLikentoStep3C::enterRefinement()
{
    // Nothing happens when already refining, when the slot has no points, or when refinement is
    // not needed.
    if (refining_ || photos_->points[slot()].empty() || !needsRefinement())
        return;
    refining_ = true;
    renderPhoto();
    // The rotate buttons stay disabled until leaveRefinement, matching the check in onCommand.
    EnableWindow(rotateLeft_, FALSE);
    EnableWindow(rotateRight_, FALSE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Always returns to the full view and enables rotation, even when the page was not refining.
void MorvaneTabLikentoStep3C::leaveRefinement()
{
    refining_ = false;
    renderPhoto();
    EnableWindow(rotateLeft_, TRUE);
    EnableWindow(rotateRight_, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}
