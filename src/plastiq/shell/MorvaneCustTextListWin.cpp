/*
 * A scrolling child window that lists each part of the model in a row: its display name, the name
 * of its texture file, and a clear and a browse button. These buttons reload the part's own
 * texture or load an image chosen by the user. buildRows fills the parallel vectors partNames_,
 * displayNames_ and textureNames_, and each row's button handles are held in clearButtons_ and
 * browseButtons_. onCreate builds the header, then the rows, then the buttons, then the scroll
 * bar, since each step uses the one before it. scrollPosition_ counts the rows scrolled away and
 * shifts both the painting and the buttons. modelsWidth_ and texturesWidth_ set the columns and
 * change only when the header's first divider is dragged.
 */
#include "plastiq/shell/MorvaneCustTextListWin.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/shell/MorvanePartNames.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/util/QutStrings.h"
#include "plastiq/view/QanScrollBarScroll.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedSelection.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

constexpr const char* kNone = "None";
constexpr const char* kNoUv = "This model has no UV data.";
// Width of the third header column, which holds the two buttons of each row.
constexpr int kButtonsWidth = 32;
// The least width in pixels either text column keeps while the divider is dragged.
constexpr int kMinimumColumn = 5;

// The filter the user chose last, for the whole run.
int chosenFilter = 1;

HMENU controlId(int id)
{
    // Child windows take their control id through the HMENU parameter of CreateWindowEx.
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

void setTabStop(HWND control, bool on)
{
    LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // Only WS_TABSTOP changes; every other style bit is kept.
    style = on ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP));
    SetWindowLongPtrW(control, GWL_STYLE, style);
}

const char* failureText(LastErrorCode code)
{
    switch (code) {
    case LE_FILE_TYPE:
        return "Not recognized image file type!";
    case LE_FILE_NOT_READABLE:
        return "Unable to load image!";
    case LE_NOT_POWER_OF_2:
        return "The image size must be power of 2!";
    // Any other code gets the general message.
    default:
        return "Unable to import custom texture!";
    }
}

} // namespace

std::string morvaneFileNameOf(const std::string& path)
{
    // E.g. faces/skin.bmp gives skin.bmp. A path without a separator comes back whole, and one
    // ending in a separator gives an empty name.
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

MorvaneCustTextListWinC::MorvaneCustTextListWinC(QanWinBasicC* display, QanCompSamC* model, std::string setFolder)
    : QanWinBasicC("MorvaneCustTextListWinClass", false), display_(display), model_(model),
      setFolder_(std::move(setFolder))
{}

MorvaneCustTextListWinC::~MorvaneCustTextListWinC()
{
    destroyRows();
}

bool MorvaneCustTextListWinC::create(HINSTANCE instance, HWND parent, int x, int y, int width, int height)
{
    // The font and bitmaps are made only once, so a second create reuses them. If any of them
    // fails, create fails before a window exists.
    if (!font_)
        font_.reset(CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, morvaneUiCharSet(), OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
    // A null instance falls back to the module of the running program.
    HINSTANCE module = instance ? instance : GetModuleHandleW(nullptr);
    if (!clearBitmap_)
        clearBitmap_.reset(LoadBitmapW(module, MAKEINTRESOURCEW(MORVANE_BITMAP_CLEAR)));
    if (!browseBitmap_)
        browseBitmap_.reset(LoadBitmapW(module, MAKEINTRESOURCEW(MORVANE_BITMAP_BROWSE)));
    if (!font_ || !clearBitmap_ || !browseBitmap_)
        return false;
    return registerAndCreate(module, parent, x, y, width, height);
}

bool MorvaneCustTextListWinC::registerClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = defaultWindowClass(instance);
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(MORVANE_ICON_MAIN));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return registerWindowClass(instance, windowClass);
}

void MorvaneCustTextListWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = nullptr;
    // WS_VSCROLL is required, because onCreate fails without it. WS_EX_CONTROLPARENT lets dialog
    // keyboard navigation reach the row buttons.
    params.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    params.dwExStyle = WS_EX_CONTROLPARENT;
}

LRESULT MorvaneCustTextListWinC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return onNotify(window, reinterpret_cast<const NMHDR*>(lParam));
    case WM_MOUSEWHEEL:
        // Each wheel message moves one row whatever its delta: down when negative, otherwise up.
        scrollRows(window, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? SB_LINEDOWN : SB_LINEUP);
        return 0;
    default:
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool MorvaneCustTextListWinC::onCreate(HWND window, CREATESTRUCTA*)
{
    if (!internalCheck(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL,
                       internal_error_ids::customTextureListWithoutScrollBar))
        return false;
    header_ = CreateWindowExA(0, WC_HEADERA, nullptr, WS_CHILD | WS_BORDER | HDS_BUTTONS, 0, 0, 0, 0, window,
                              controlId(headerId), GetModuleHandleW(nullptr), nullptr);
    RECT client;
    GetClientRect(window, &client);
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    // HDM_LAYOUT fills place with the header's size and position in the client area. If that fails
    // or the header was not created, the header is destroyed and creation fails.
    if (!header_ || !SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) {
        destroyWindowHandle(&header_);
        return false;
    }
    SetWindowPos(header_, place.hwndInsertAfter, place.x, place.y, place.cx, place.cy, place.flags | SWP_SHOWWINDOW);
    SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // What the two columns leave is the buttons' width.
    modelsWidth_ = (3 * place.cx - 3 * kButtonsWidth) / 8;
    texturesWidth_ = (5 * place.cx - 5 * kButtonsWidth) / 8;
    const wchar_t* titles[3] = {L"Models", L"Custom Textures", L""};
    const int widths[3] = {modelsWidth_, texturesWidth_, kButtonsWidth};
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.cxy = widths[i];
        item.pszText = const_cast<wchar_t*>(titles[i]);
        SendMessageW(header_, HDM_INSERTITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
    // The rows must exist before their buttons are made and before the scroll range is counted.
    buildRows();
    createRowButtons(window);
    setUpScrollBar(window);
    return true;
}

void MorvaneCustTextListWinC::onDestroy(HWND window)
{
    destroyRows();
    QanWinBasicC::onDestroy(window);
}

int MorvaneCustTextListWinC::headerHeight() const
{
    // Zero when there is no header.
    RECT place{};
    if (header_)
        GetWindowRect(header_, &place);
    return place.bottom - place.top;
}

void MorvaneCustTextListWinC::buildRows()
{
    model_->listPartNames(partNames_);
    displayNames_.clear();
    textureNames_.clear();
    for (const std::string& part : partNames_) {
        displayNames_.push_back(morvanePartDisplayName(setFolder_, part));
        // A part without texture coordinates shows kNoUv instead of a file name, and
        // createRowButtons disables its buttons.
        if (!model_->partHasTexCoords(part)) {
            textureNames_.push_back(kNoUv);
            continue;
        }
        const std::string file = model_->partTextureFile(part);
        textureNames_.push_back(file.empty() ? std::string(kNone) : morvaneFileNameOf(file));
    }
}

void MorvaneCustTextListWinC::createRowButtons(HWND window)
{
    // The old buttons go first, so rows made again leave no extra windows or duplicate ids.
    destroyRows();
    RECT client;
    GetClientRect(window, &client);
    const int x = modelsWidth_ + texturesWidth_ + 1;
    for (size_t i = 0; i < partNames_.size(); ++i) {
        // Buttons are placed as if the list were unscrolled. A button gets a tab stop only when y
        // + 15 lies above the client's bottom.
        const int y = headerHeight() + rowHeight * int(i);
        const DWORD tabStop = y + 15 < client.bottom ? WS_TABSTOP : 0;
        const bool enabled = model_->partHasTexCoords(partNames_[i]);
        for (int kind = 0; kind < 2; ++kind) {
            // Ids run firstButtonId + 2 * row + kind, with kind 0 for clear and 1 for browse. E.g.
            // row 2 gets firstButtonId + 4 and + 5, which onCommand decodes.
            HWND button =
                CreateWindowExA(0, "BUTTON", nullptr, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP | tabStop,
                                x + rowHeight * kind, y, rowHeight, rowHeight, window,
                                controlId(firstButtonId + 2 * int(i) + kind), GetModuleHandleW(nullptr), nullptr);
            SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(kind == 0 ? clearBitmap_.get() : browseBitmap_.get()));
            EnableWindow(button, enabled);
            (kind == 0 ? clearButtons_ : browseButtons_).push_back(button);
        }
    }
}

void MorvaneCustTextListWinC::destroyRows()
{
    for (HWND& button : clearButtons_)
        destroyWindowHandle(&button);
    for (HWND& button : browseButtons_)
        destroyWindowHandle(&button);
    clearButtons_.clear();
    browseButtons_.clear();
}

void MorvaneCustTextListWinC::setUpScrollBar(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const int rows = int(partNames_.size());
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    // SIF_DISABLENOSCROLL leaves the bar shown but disabled when all rows fit.
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    scroll.nMin = 0;
    scroll.nMax = std::max(0, rows - 1);
    // The page is the number of whole rows below the header, kept between 1 and the row count.
    // E.g. with a rowHeight of 20, a client bottom of 221 and a 20-pixel header, (221 - 20 - 1) /
    // 20 = 10 rows.
    scroll.nPage = UINT(std::clamp(int(client.bottom - headerHeight() - 1) / rowHeight, 1, std::max(1, rows)));
    scroll.nPos = 0;
    SetScrollInfo(window, SB_VERT, &scroll, TRUE);
    // The new scroll bar starts at the top, and the stored position is reset to match.
    scrollPosition_ = 0;
}

void MorvaneCustTextListWinC::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    const ScopedSelection font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    // Rows scrolled away get offsets above the header's bottom; e.g. scrolled by 2 rows, the first
    // row starts 2 * rowHeight above it.
    const int firstRowY = headerHeight() - rowHeight * scrollPosition_;
    for (size_t i = 0; i < partNames_.size(); ++i) {
        const int top = firstRowY + 1 + rowHeight * int(i);
        // Each text is clipped to its column and to 14 pixels of height; the name stops one pixel
        // short of the texture column.
        RECT name{0, top, modelsWidth_ - 1, top + 14};
        DrawTextW(dc, displayNames_[i].c_str(), -1, &name, DT_LEFT | DT_TOP | DT_SINGLELINE);
        RECT texture{modelsWidth_, top, modelsWidth_ + texturesWidth_ - 1, top + 14};
        DrawTextW(dc, qutToWide(textureNames_[i]).c_str(), -1, &texture, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
}

void MorvaneCustTextListWinC::onVScroll(HWND window, HWND control, int code, int position)
{
    // Only the window's own bar (control null) scrolls the rows. Scroll-bar controls, and a window
    // without the style, go to the base class.
    if (control != nullptr || !(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) {
        QanWinBasicC::onVScroll(window, control, code, position);
        return;
    }
    scrollRows(window, code);
}

void MorvaneCustTextListWinC::scrollRows(HWND window, int code)
{
    const std::optional<int> position = qanScrollVerticalBar(window, code);
    // No position, or the same position, means nothing moves and nothing is repainted.
    if (!position || *position == scrollPosition_)
        return;
    scrollPosition_ = *position;
    placeRowButtons(window);
    InvalidateRect(window, nullptr, TRUE);
}

void MorvaneCustTextListWinC::placeRowButtons(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const int header = headerHeight();
    const int x = modelsWidth_ + texturesWidth_ + 1;
    // All button moves are gathered and applied together.
    ScopedDeferredMoves moves(int(2 * clearButtons_.size()));
    for (size_t i = 0; i < clearButtons_.size(); ++i) {
        const int y = header - rowHeight * scrollPosition_ + rowHeight * int(i);
        // A row whose top + 15 is above the header's bottom is scrolled off, and its buttons are
        // hidden. A visible button keeps its tab stop only while its top + 10 is within the
        // client's bottom.
        const bool hidden = y + 15 < header;
        const UINT show = hidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
        for (int kind = 0; kind < 2; ++kind) {
            HWND button = kind == 0 ? clearButtons_[i] : browseButtons_[i];
            moves.move(button, x + rowHeight * kind, y, rowHeight, rowHeight, SWP_NOZORDER | SWP_NOACTIVATE | show);
            setTabStop(button, !hidden && y + 10 <= client.bottom);
        }
    }
}

LRESULT MorvaneCustTextListWinC::onNotify(HWND window, const NMHDR* notification)
{
    // Anything but a track notification from the header goes to the default procedure.
    if (!notification || notification->idFrom != UINT_PTR(headerId) ||
        (notification->code != HDN_TRACKW && notification->code != HDN_TRACKA))
        return DefWindowProcA(window, WM_NOTIFY, notification ? notification->idFrom : 0,
                              reinterpret_cast<LPARAM>(notification));
    const auto* track = reinterpret_cast<const NMHEADERW*>(notification);
    // Returning TRUE from a track notification stops the drag, which is how the other dividers are
    // held in place.
    if (track->iItem != 0)
        return TRUE; // only the divider after "Models" moves
    if (!track->pitem || !(track->pitem->mask & HDI_WIDTH))
        return FALSE;
    // The change is clamped so each text column stays at least kMinimumColumn wide. E.g. with
    // columns of 150 and 250, dragging to 3 gives a change of 5 - 150 = -145, leaving columns of 5
    // and 395.
    int change = track->pitem->cxy - modelsWidth_;
    bool limited = false;
    if (change < 0 && track->pitem->cxy < kMinimumColumn) {
        change = kMinimumColumn - modelsWidth_;
        limited = true;
    } else if (change > 0 && texturesWidth_ - change <= kMinimumColumn - 1) {
        change = texturesWidth_ - kMinimumColumn;
        limited = true;
    }
    // The sum of the two columns stays the same, so the button column does not move.
    modelsWidth_ += change;
    texturesWidth_ -= change;
    setHeaderWidths();
    placeRowButtons(window);
    InvalidateRect(window, nullptr, TRUE);
    // A clamped drag is stopped with TRUE; either way, the header is set from the stored widths.
    return limited ? TRUE : FALSE;
}

void MorvaneCustTextListWinC::setHeaderWidths()
{
    // Only the two text columns are set; the button column keeps its width.
    const int widths[2] = {modelsWidth_, texturesWidth_};
    for (int i = 0; i < 2; ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = widths[i];
        SendMessageW(header_, HDM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
}

void MorvaneCustTextListWinC::onCommand(HWND window, int id, HWND control, int notification)
{
    const int offset = id - firstButtonId;
    // Ids outside the row buttons' range go to the base class.
    if (offset < 0 || size_t(offset) >= 2 * partNames_.size()) {
        QanWinBasicC::onCommand(window, id, control, notification);
        return;
    }
    // Even offsets are clear buttons and odd ones are browse buttons, and offset / 2 is the row;
    // e.g. offset 5 browses for row 2.
    if (offset % 2 == 0)
        clearTexture(window, size_t(offset / 2));
    else
        browseTexture(window, size_t(offset / 2));
    // The list is repainted so the texture column shows the new name.
    InvalidateRect(window, nullptr, TRUE);
}

// The row shows the part's own texture again, by its file name.
void MorvaneCustTextListWinC::clearTexture(HWND, size_t row)
{
    const std::string& part = partNames_[row];
    model_->reloadPartTexture(part);
    const std::string file = model_->partTextureFile(part);
    textureNames_[row] = file.empty() ? std::string(kNone) : morvaneFileNameOf(file);
    // The display window is invalidated without erasing so that it redraws with the part's
    // texture.
    if (display_)
        InvalidateRect(display_->handle(), nullptr, FALSE);
}

void MorvaneCustTextListWinC::browseTexture(HWND window, size_t row)
{
    static constexpr char kFilter[] =
        "Image Files (*.bmp, *.jpg, *.tga, *.tif)\0*.bmp;*.jpg;*.tga;*.tif\0Windows Bitmap (*.bmp)\0*.bmp\0"
        "JPEG/JFIF (*.jpg)\0*.jpg\0Truevision Targa (*.tga)\0*.tga\0Tagged Image File Format (*.tif)\0*.tif\0";
    // When chooseFile_ is set it is used in place of the open dialog. An empty path means nothing
    // was chosen, and nothing changes.
    const std::string path = chooseFile_ ? chooseFile_(window) : getOpenFileName(window, kFilter, &chosenFilter);
    if (path.empty())
        return;
    // The store keeps the first error until it is cleared: an old one must not name this failure.
    lastErrorClear();
    // On failure the row keeps its old name, and the message comes from the code the load left in
    // the store.
    if (!model_->loadPartTexture(partNames_[row], path)) {
        std::string detail;
        morvaneMessageBox(window, failureText(lastErrorGet(detail)), "Error", MB_ICONERROR);
        return;
    }
    // Only the file name is shown, not the folder.
    textureNames_[row] = morvaneFileNameOf(path);
    if (display_)
        InvalidateRect(display_->handle(), nullptr, FALSE);
}
