/*
 * Builds and runs a scrolling panel of slider rows, each a static label above a trackbar with a
 * subclassed edit box to its right, all sharing the control id firstId plus the row index.
 * onCreate fixes the text height and edit width, then createRows lays out every row from
 * computeLayout's boxes and sets the vertical scroll bar in row units. Scrolling and sizing rerun
 * computeLayout and move the existing controls instead of rebuilding them. Trackbar moves reach
 * the derived class through onHScroll and onTrackbar, and typed text is committed from the edit
 * procedure on Enter or loss of focus through commitRow and onValueTyped. The derived class
 * supplies the count, range and values, and refreshRow writes them into a row's controls.
 */
#include "plastiq/view/QanWinSliders.h"

#include "plastiq/util/InternalError.h"
#include "platform/win/ScopedDc.h"
#include "plastiq/util/QutNumberText.h"
#include "plastiq/view/QanEditedText.h"
#include "plastiq/view/QanScrollBarScroll.h"
#include "plastiq/view/QanTrackbarScroll.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedSelection.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace ids = internal_error_ids;

namespace {

// The edit boxes read at most this many characters.
constexpr int editTextLimit = 14;

// Child windows take their control id through the HMENU parameter of CreateWindowEx, so the
// integer is widened to pointer size and cast to that type.
HMENU controlId(int id)
{
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// Adds or removes WS_TABSTOP so that Tab navigation skips rows that are out of view.
void setTabStop(HWND control, bool on)
{
    LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    style = on ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(control, GWL_STYLE, style);
}

bool hasStyle(HWND window, LONG_PTR style)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}

} // namespace

// Row i uses control id firstControlId + i for both its trackbar and its edit box; onHScroll,
// onCommand and editProc map ids back to rows by subtracting it.
QanWinSlidersC::QanWinSlidersC(int firstControlId, bool quitOnDestroy)
    : QanWinBasicC(quitOnDestroy), firstId(firstControlId)
{}

QanWinSlidersC::~QanWinSlidersC()
{
    // destroyRows empties the vector, so when onDestroy has already run, this call finds nothing
    // left to destroy.
    destroyRowsAndFont(hwnd);
}

LRESULT QanWinSlidersC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEWHEEL:
        // One row per wheel message, whatever the size of the turn.
        SendMessageA(window, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        return 0;
    default:
        // Creation, destruction, sizes, painting, commands and scrolls.
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool QanWinSlidersC::onCreate(HWND window, CREATESTRUCTA* params)
{
    // The scroll bar is required because onVScroll, and through it wheel scrolling, drives the
    // rows only while the panel has WS_VSCROLL.
    if (!internalCheck((params->style & WS_VSCROLL) != 0, ids::slidersNeedVerticalScroll))
        return false;
    // A panel created again after a destroy gets back the font it had.
    if (!font && logFont.lfFaceName[0] != '\0')
        setFont(logFont);
    // Without a font from setFont, the text height is the tmHeight of the font selected in the
    // panel's client DC.
    if (textHeight == 0) {
        const ScopedWindowDc dc = ScopedWindowDc::client(window);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc.get(), &metrics);
        textHeight = metrics.tmHeight;
    }
    // Order matters: measureEditWidth needs textHeight, and createRows lays out rows using
    // editWidth.
    measureEditWidth(window);
    createRows(window);
    return true;
}

void QanWinSlidersC::onDestroy(HWND window)
{
    destroyRowsAndFont(window);
    forgetWindow();
}

// Because logFont is kept, onCreate can rebuild the font after onDestroy has released it.
bool QanWinSlidersC::setFont(const LOGFONTA& description)
{
    if (isOpen())
        return false;
    logFont = description;
    font.reset(CreateFontIndirectA(&logFont));
    // lfHeight is used directly as the pixel text height; a failed CreateFontIndirectA clears
    // textHeight, so onCreate then measures the default font.
    textHeight = font ? logFont.lfHeight : 0;
    return static_cast<bool>(font);
}

void QanWinSlidersC::measureEditWidth(HWND panel)
{
    SIZE extent{};
    // With no widest text set, extent stays zero and the width falls back to three text heights:
    // textHeight 16 with a 40-pixel text gives max(48, 56) = 56, and with no text gives 48.
    if (!widestValueText.empty()) {
        const ScopedWindowDc dc = ScopedWindowDc::client(panel);
        const ScopedSelection selected(dc.get(), font.get());
        GetTextExtentPoint32W(dc.get(), widestValueText.c_str(), static_cast<int>(widestValueText.size()), &extent);
    }
    // One text height holds the box's border and its margins on both sides.
    editWidth = std::max(3 * textHeight, static_cast<int>(extent.cx) + textHeight);
}

// Computes in pixels the row pitch, the visible row counts, the clamped first row and the boxes of
// row 0's three controls; row i uses the same boxes moved down by i * pitch.
void QanWinSlidersC::computeLayout(HWND panel)
{
    const int h = textHeight;
    const int half = h / 2;

    // Rows keep one width whether or not the scroll bar shows at the moment.
    RECT windowRect;
    GetWindowRect(panel, &windowRect);
    GetClientRect(panel, &client);
    const long extraWidth = (windowRect.right - windowRect.left) - (client.right - client.left);
    const long extraHeight = (windowRect.bottom - windowRect.top) - (client.bottom - client.top);
    // A frame that adds equally to width and height is taken as the scroll bar being hidden, and
    // its width is reserved anyway so rows do not change width when it appears.
    if (extraWidth == extraHeight)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);

    const int innerWidth = (client.right - client.left) - 2 * half;
    const int n = rowCount();
    // Rows are 3.4 text heights apart: with h = 16, pitch is 544 / 10 = 54, because integer
    // division drops the fraction.
    pitch = (34 * h) / 10;
    totalHeight = n * pitch;
    const double clientHeight = client.bottom - client.top;
    // ceil also counts a partly shown row and floor only whole ones: a 200-pixel client with pitch
    // 54 gives 3.7, so rowsVisible is 4 and rowsFullyVisible is 3.
    rowsVisible = pitch > 0 ? static_cast<int>(std::ceil(clientHeight / pitch)) : 0;
    rowsFullyVisible = pitch > 0 ? static_cast<int>(std::floor(clientHeight / pitch)) : 0;

    // The last page is kept full.
    const int fullRows = n == 0 ? 0 : std::clamp(rowsFullyVisible, 1, n);
    // firstRow stays between 0 and n - fullRows, so scrolling never leaves blank space below the
    // last row: with 10 rows and 3 fully visible it stops at 7, and with no rows it is 0.
    firstRow = std::min(std::max(firstRow, 0), n - fullRows);

    // A row's content is 3h tall (label h, trackbar 2h), and the gap centres it in the pitch: (54
    // - 48 + 1) / 2 = 3 for h = 16.
    const int gap = (pitch - 3 * h + 1) / 2;
    internalCheck(gap >= 0, ids::slidersNegativeTopGap);
    // Rows above firstRow get negative y and sit above the client area.
    const int y0 = client.top + gap - firstRow * pitch;
    const int x = client.left + half;
    labelBox[0] = x;
    labelBox[1] = y0;
    labelBox[2] = innerWidth - 5;
    labelBox[3] = h;
    trackBox[0] = x;
    trackBox[1] = y0 + h;
    // The trackbar fills the width left of the edit box with 5 pixels between them; the edit box
    // is right-aligned to the inner width and starts on the trackbar's top line.
    trackBox[2] = innerWidth - editWidth - 5;
    trackBox[3] = 2 * h;
    editBox[0] = x + innerWidth - editWidth;
    editBox[1] = y0 + h;
    editBox[2] = editWidth;
    editBox[3] = (4 * h) / 3;
    thumbLength = h;
}

// The trackbar counts as in view when its 2 * textHeight band reaches the client top and its top
// lies above the client bottom, or exactly on it when admitBottomEdge is set.
bool QanWinSlidersC::trackbarInView(int y, bool admitBottomEdge) const
{
    return y + 2 * textHeight >= client.top && (admitBottomEdge ? y <= client.bottom : y < client.bottom);
}

// Any existing controls are destroyed first, so calling this again replaces every row.
void QanWinSlidersC::createRows(HWND panel)
{
    if (!rows.empty())
        destroyRows();
    computeLayout(panel);

    const int n = rowCount();
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panel, GWLP_HINSTANCE));
    for (int i = 0; i < n; ++i) {
        const int dy = i * pitch;
        QanSliderRow row;
        row.label = CreateWindowExW(0, L"static", L"", WS_CHILD | WS_VISIBLE, labelBox[0], labelBox[1] + dy,
                                    labelBox[2], labelBox[3], panel, nullptr, instance, nullptr);
        if (font)
            SendMessageW(row.label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);

        // Rows outside the view are created without WS_TABSTOP; positionRows updates this after
        // each scroll.
        const DWORD tabStop = trackbarInView(trackBox[1] + dy, false) ? WS_TABSTOP : 0;
        row.trackbar = CreateWindowExW(
            0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | TBS_FIXEDLENGTH | tabStop, trackBox[0],
            trackBox[1] + dy, trackBox[2], trackBox[3], panel, controlId(firstId + i), instance, nullptr);
        // The range travels as the two 16-bit halves of lParam, so only limits that fit in 16 bits
        // arrive unchanged.
        SendMessageW(row.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(rangeMin(), rangeMax()));
        SendMessageW(row.trackbar, TBM_SETLINESIZE, 0, lineSize());
        SendMessageW(row.trackbar, TBM_SETPAGESIZE, 0, pageSize());
        SendMessageW(row.trackbar, TBM_SETTICFREQ, static_cast<WPARAM>(tickFrequency()), 0);
        SendMessageW(row.trackbar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength), 0);

        // The edit box has the same control id as its trackbar, so handlers tell the two apart by
        // window handle or by message.
        row.edit = CreateWindowExW(
            0, L"edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL | tabStop, editBox[0],
            editBox[1] + dy, editBox[2], editBox[3], panel, controlId(firstId + i), instance, nullptr);
        if (font)
            SendMessageW(row.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        // The panel pointer and the old procedure need pointer-sized window longs.
        SetWindowLongPtrW(row.edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The panel pointer is stored before the procedure is swapped, so staticEditProc finds it
        // from the first message on; the old procedure is kept per row, and editProc passes
        // messages on to it.
        row.oldEditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(row.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&staticEditProc)));

        rows.push_back(row);
        // refreshRow runs only after push_back, so the row's controls are reachable through
        // rows[i] while it runs.
        refreshRow(panel, i);
    }

    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    scroll.nMin = 0;
    // The scroll bar counts rows, not pixels: the range is 0 to n - 1, the page is the number of
    // whole visible rows and the position is firstRow; with no rows nMax is -1 and the page is 0.
    scroll.nMax = n - 1;
    scroll.nPage = static_cast<UINT>(n == 0 ? 0 : std::clamp(rowsFullyVisible, 1, n));
    scroll.nPos = firstRow;
    SetScrollInfo(panel, SB_VERT, &scroll, TRUE);
}

void QanWinSlidersC::moveRows(UINT flags)
{
    // One deferred batch of three entries per row.
    ScopedDeferredMoves moves(3 * createdRowCount());
    // The loop stops early once the batch object tests false.
    for (size_t i = 0; i < rows.size() && moves; ++i) {
        const int dy = static_cast<int>(i) * pitch;
        const QanSliderRow& row = rows[i];
        moves.move(row.label, labelBox[0], labelBox[1] + dy, labelBox[2], labelBox[3], flags);
        moves.move(row.trackbar, trackBox[0], trackBox[1] + dy, trackBox[2], trackBox[3], flags);
        moves.move(row.edit, editBox[0], editBox[1] + dy, editBox[2], editBox[3], flags);
    }
}

// Runs after scrolling: besides moving the rows, it resets tab stops so that Tab reaches only rows
// in view.
void QanWinSlidersC::positionRows(HWND)
{
    moveRows(SWP_NOZORDER);
    // Unlike at creation, a trackbar whose top is on the bottom edge counts as in view.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool inView = trackbarInView(trackBox[1] + static_cast<int>(i) * pitch, true);
        setTabStop(rows[i].trackbar, inView);
        setTabStop(rows[i].edit, inView);
    }
}

void QanWinSlidersC::refreshVisibleRows(HWND panel)
{
    // Refreshes only rows from firstRow to firstRow + rowsVisible - 1 that exist in both counts:
    // firstRow 7, 4 visible rows and 10 rows refresh rows 7 to 9.
    const int n = std::min(rowCount(), createdRowCount());
    for (int i = std::max(firstRow, 0); i < firstRow + rowsVisible && i < n; ++i)
        refreshRow(panel, i);
}

void QanWinSlidersC::destroyRows()
{
    // Rows are destroyed from the last one back, each row's three windows before its entry is
    // popped.
    while (!rows.empty()) {
        QanSliderRow& row = rows.back();
        destroyWindowHandle(&row.label);
        destroyWindowHandle(&row.trackbar);
        destroyWindowHandle(&row.edit);
        rows.pop_back();
    }
}

void QanWinSlidersC::destroyRowsAndFont(HWND)
{
    destroyRows();
    // Only the GDI font is released; logFont stays, so onCreate can create it again.
    font.reset();
}

void QanWinSlidersC::onSize(HWND panel, UINT type, int, int)
{
    // A minimised panel reports a zero client size, which would collapse the layout; before
    // createRows there is nothing to move.
    if (type == SIZE_MINIMIZED || rows.empty())
        return;
    computeLayout(panel);
    moveRows(SWP_SHOWWINDOW | SWP_NOZORDER);
}

void QanWinSlidersC::onPaint(HWND panel)
{
    // Before each paint, row contents are refreshed from the derived values, but only for rows in
    // view.
    refreshVisibleRows(panel);
    QanWinBasicC::onPaint(panel);
}

void QanWinSlidersC::onVScroll(HWND panel, HWND scrollBar, int code, int position)
{
    // Messages from scroll bar controls, or messages arriving while the panel has no vertical bar,
    // are left to the base class.
    if (!hasStyle(panel, WS_VSCROLL) || scrollBar != nullptr) {
        QanWinBasicC::onVScroll(panel, scrollBar, code, position);
        return;
    }
    // An empty result leaves the rows where they are.
    const std::optional<int> row = qanScrollVerticalBar(panel, code);
    if (!row)
        return;
    firstRow = *row;
    // computeLayout clamps the new first row and recomputes the boxes; positionRows then moves
    // every control and resets tab stops.
    computeLayout(panel);
    positionRows(panel);
}

void QanWinSlidersC::onHScroll(HWND panel, HWND trackbar, int code, int position)
{
    const int id = static_cast<int>(GetWindowLongPtrW(trackbar, GWLP_ID));
    // Only ids from firstId to firstId + createdRowCount() - 1 are rows; any other id goes to the
    // base class.
    if (trackbar == nullptr || id < firstId || id >= firstId + createdRowCount()) {
        QanWinBasicC::onHScroll(panel, trackbar, code, position);
        return;
    }
    const std::optional<int> moved = qanTrackbarScrollPosition(trackbar, code, position);
    if (!moved)
        return;
    onTrackbar(panel, *moved, trackbar, id - firstId);
}

void QanWinSlidersC::onCommand(HWND panel, int id, HWND control, int code)
{
    const int row = id - firstId;
    // Notifications from a row's edit box stop here; typed values reach the derived class only
    // through commitRow.
    if (row >= 0 && row < createdRowCount() && control == rows[static_cast<size_t>(row)].edit)
        return;
    QanWinBasicC::onCommand(panel, id, control, code);
}

LRESULT CALLBACK QanWinSlidersC::staticEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages for an edit box without a stored panel pointer return 0 and reach no window
    // procedure.
    auto* panel = reinterpret_cast<QanWinSlidersC*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    return panel != nullptr ? panel->editProc(edit, message, wParam, lParam) : 0;
}

// Parses a row's edited text and passes a new finite value to onValueTyped; text that was not
// edited is ignored, and any other text makes the row show its current value again.
void QanWinSlidersC::commitRow(HWND panel, int row)
{
    // A box left as the row filled it commits nothing: its text may show a value that typing
    // could not give, and the face stays as it is.
    const std::optional<std::string> text = qanTakeEditedText(rows[static_cast<size_t>(row)].edit, editTextLimit);
    if (!text)
        return;
    const std::optional<double> number = qutLeadingNumber(*text);
    // The typed number is rounded to float before the comparison, so text that differs from the
    // row's value only below float precision counts as equal.
    const float typed = number ? static_cast<float>(*number) : 0.0f;
    // A typed value equal to the row's commits nothing either, yet the row is shown again as it
    // shows every value. Text that is no number, or reads as infinity or not-a-number, never
    // reaches the face: the row shows its current value again instead.
    if (!number || !std::isfinite(typed) || static_cast<double>(typed) == static_cast<double>(rowValue(panel, row)))
        refreshRow(panel, row);
    else
        onValueTyped(panel, typed, rows[static_cast<size_t>(row)].edit, row);
}

// Tab moves from the edit box to the next row's trackbar while that row is in view; otherwise
// focus goes to the window that follows the panel in z-order.
void QanWinSlidersC::moveToNextField(HWND panel, int row)
{
    const size_t next = static_cast<size_t>(row) + 1;
    if (next < rows.size() && hasStyle(rows[next].trackbar, WS_TABSTOP)) {
        SetFocus(rows[next].trackbar);
        return;
    }
    if (HWND sibling = GetWindow(panel, GW_HWNDNEXT))
        SetFocus(sibling);
}

LRESULT QanWinSlidersC::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The id is shared with the row's trackbar, so subtracting firstId gives the row.
    const int row = static_cast<int>(GetWindowLongPtrW(edit, GWLP_ID)) - firstId;
    // Ids below firstId are not rows, and their messages are swallowed.
    if (row < 0)
        return 0;
    // For an id past the last created row, the default window procedure handles the message
    // instead of the original one, and WM_KILLFOCUS is dropped.
    if (row >= createdRowCount())
        return message == WM_KILLFOCUS ? 0 : DefWindowProcW(edit, message, wParam, lParam);

    const HWND panel = GetParent(edit);
    const WNDPROC original = rows[static_cast<size_t>(row)].oldEditProc;
    switch (message) {
    case WM_KILLFOCUS:
        // Losing focus commits the typed value; through the break, the original procedure still
        // runs afterwards.
        commitRow(panel, row);
        break;
    case WM_GETDLGCODE:
        // The edit box takes Tab and Enter itself instead of the dialog manager.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            // The high byte of GetKeyState is set while Shift is held; Shift+Tab goes back to the
            // same row's trackbar.
            const bool shift = (GetKeyState(VK_SHIFT) & 0xFF00) != 0;
            if (shift)
                SetFocus(rows[static_cast<size_t>(row)].trackbar);
            else
                moveToNextField(panel, row);
        } else if (wParam == VK_RETURN) {
            // Enter commits without moving focus, and the key still reaches the original edit
            // procedure.
            commitRow(panel, row);
        }
        break;
    default:
        break;
    }
    // Every message handled in the switch except WM_GETDLGCODE still goes on to the edit box's own
    // procedure.
    return CallWindowProcW(original, edit, message, wParam, lParam);
}
