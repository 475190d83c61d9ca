/*
 * Shows a bitmap in a modeless popup dialog built from an in-memory template with no controls.
 * show passes this object as the creation parameter. From WM_INITDIALOG on, staticDialogProc keeps
 * that pointer in the dialog's DWLP_USER slot and forwards messages to the virtual handlers. Those
 * handlers size and centre the window and paint the bitmap. On destruction they release the bitmap
 * and clear the handle, so show can run again.
 */
#include "plastiq/shell/MorvaneLogoDlg.h"

#include "plastiq/services/MorvaneResourceIds.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"

#include <cstring>

namespace {

// WS_VISIBLE makes the dialog appear on creation. onInitDialog uses the same style to turn the
// bitmap size into a window size.
constexpr DWORD splashStyle = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;

// An in-memory dialog template without controls: the fixed header, then the menu, class and
// caption arrays, each WORD-aligned.
struct SplashTemplate {
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    wchar_t caption[16];
};

bool isOpen(HWND window)
{
    return window != nullptr && IsWindow(window);
}

} // namespace

MorvaneLogoDlgC::~MorvaneLogoDlgC()
{
    if (isOpen(window_))
        DestroyWindow(window_);
}

// Returns true at once when the dialog is already open, without reloading the bitmap. A failed
// bitmap load creates nothing.
bool MorvaneLogoDlgC::show(HINSTANCE instance, HWND owner)
{
    if (isOpen(window_))
        return true;
    instance_ = instance != nullptr ? instance : GetModuleHandleA(nullptr);
    bitmap_.reset(LoadBitmapA(instance_, MAKEINTRESOURCEA(MORVANE_BITMAP_SPLASH)));
    if (!bitmap_)
        return false;

    SplashTemplate dialog{};
    dialog.header.style = splashStyle;
    // onInitDialog overrides this size and resizes the window to the bitmap.
    dialog.header.cx = 100;
    dialog.header.cy = 100;
    std::memcpy(dialog.caption, L"Morvane Plastiq", sizeof L"Morvane Plastiq");
    window_ =
        CreateDialogIndirectParamA(instance_, &dialog.header, owner, staticDialogProc, reinterpret_cast<LPARAM>(this));
    // No messages are pumped while the model loads: paint once now.
    if (isOpen(window_))
        UpdateWindow(window_);
    return isOpen(window_);
}

void MorvaneLogoDlgC::close()
{
    // A modeless dialog ends by being destroyed; the pump of the start-up may not run again.
    if (isOpen(window_))
        DestroyWindow(window_);
    window_ = nullptr;
}

INT_PTR CALLBACK MorvaneLogoDlgC::staticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // A null creation parameter leaves no object to forward to, so the dialog is destroyed.
        if (lParam == 0) {
            DestroyWindow(dialog);
            return FALSE;
        }
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    }
    // Messages that arrive before WM_INITDIALOG find no pointer in DWLP_USER and get default
    // handling through FALSE.
    auto* splash = reinterpret_cast<MorvaneLogoDlgC*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (splash == nullptr)
        return FALSE;
    return splash->dialogProc(dialog, message, wParam, lParam);
}

INT_PTR MorvaneLogoDlgC::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case WM_PAINT:
        onPaint(dialog);
        return 0;
    case WM_DESTROY:
        onDestroy(dialog);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam, so they are masked before the comparison
        // with SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            DestroyWindow(dialog);
        return 0;
    default:
        return 0;
    }
}

INT_PTR MorvaneLogoDlgC::onInitDialog(HWND dialog)
{
    // Set here because CreateDialogIndirectParamA has not returned yet while WM_INITDIALOG is
    // handled.
    window_ = dialog;
    BITMAP info{};
    RECT frame{0, 0, 100, 100};
    if (bitmap_ && GetObjectA(bitmap_.get(), sizeof info, &info) != 0)
        frame = RECT{0, 0, info.bmWidth, info.bmHeight};
    AdjustWindowRectEx(&frame, splashStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Centres the window in the work area. With a 1920-wide work area starting at 0 and a 400-wide
    // window, x is (1920 - 400) / 2 = 760.
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER);
    return TRUE;
}

void MorvaneLogoDlgC::onDestroy(HWND)
{
    bitmap_.reset();
    window_ = nullptr;
}

void MorvaneLogoDlgC::onPaint(HWND dialog)
{
    const ScopedPaintDc paint(dialog);
    HDC dc = paint.get();
    RECT client;
    GetClientRect(dialog, &client);
    if (bitmap_) {
        // The pattern brush tiles the bitmap from the client origin set just below, so a client
        // sized to the bitmap shows it exactly once.
        const ScopedBrush brush(CreatePatternBrush(bitmap_.get()));
        POINT oldOrigin;
        SetBrushOrgEx(dc, 0, 0, &oldOrigin);
        const int oldMode = SetStretchBltMode(dc, HALFTONE);
        FillRect(dc, &client, brush.get());
        SetStretchBltMode(dc, oldMode);
        SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    }
}
