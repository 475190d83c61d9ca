#include "plastiq/image/QimViewer.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/image/QimImgT.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedKernelHandle.h"
#include "platform/win/ScopedSelection.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr int kMaxViewers = 20;
constexpr DWORD kStartTimeoutMs = 10000;
constexpr short kDialogUnits = 100;
constexpr char kNoticeCaption[] = "qimIplViewer";

// What one viewer thread needs; shared by the starting caller and the thread, so the
// caller may stop waiting at any time.
struct ViewerStart {
    void* dib = nullptr; // owned until a slot takes it
    std::string caption;
    bool hasCaption = false;
    unsigned flags = 0;
    int x = 0;
    int y = 0;
    ScopedKernelHandle started; // set once the window is up (or has failed)
    bool hadSlot = false;       // the thread's count is returned with its slot

    ViewerStart() = default;
    ViewerStart(const ViewerStart&) = delete;
    ViewerStart& operator=(const ViewerStart&) = delete;
    ~ViewerStart() { std::free(dib); }
};

struct Slot {
    DWORD threadId = 0; // 0: free
    void* dib = nullptr;
    unsigned flags = 0;
};

// The table of open viewers. The lock lives as long as the process: deleting it when the
// last viewer closes would delete it while that viewer still holds it.
struct ViewerTable {
    std::mutex lock;
    Slot slots[kMaxViewers];
    int running = 0; // started threads whose window has not been released yet
};

ViewerTable& table()
{
    static ViewerTable instance;
    return instance;
}

std::mutex noticeLock;
QimViewerNotice customNotice;

void notify(const char* text, unsigned icon)
{
    QimViewerNotice notice;
    {
        std::lock_guard<std::mutex> guard(noticeLock);
        notice = customNotice;
    }
    if (notice)
        notice(text, kNoticeCaption, icon);
    else
        MessageBoxA(nullptr, text, kNoticeCaption, icon);
}

Slot* findSlot(DWORD threadId)
{
    for (Slot& slot : table().slots)
        if (slot.threadId == threadId)
            return &slot;
    return nullptr;
}

// Frees the slot of the calling thread and its DIB; nothing when it has none, so every
// way a viewer ends may call it.
void releaseSlot()
{
    ViewerTable& t = table();
    void* dib = nullptr;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        Slot* slot = findSlot(GetCurrentThreadId());
        if (!slot)
            return;
        dib = slot->dib;
        *slot = Slot{};
        --t.running;
    }
    std::free(dib);
}

bool claimSlot(ViewerStart& start)
{
    std::lock_guard<std::mutex> guard(table().lock);
    Slot* slot = findSlot(0);
    if (!slot)
        return false;
    *slot = Slot{GetCurrentThreadId(), start.dib, start.flags};
    start.dib = nullptr;
    start.hadSlot = true;
    return true;
}

LONG dibLong(const void* dib, size_t at)
{
    LONG value;
    std::memcpy(&value, static_cast<const char*>(dib) + at, sizeof value);
    return value;
}

void sizeToDib(HWND window, const void* dib, int x, int y)
{
    RECT frame = {0, 0, dib ? dibLong(dib, 4) : 100, dib ? std::labs(dibLong(dib, 8)) : 100};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
}

void paintDib(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    void* dib = nullptr;
    bool hasSlot = false;
    {
        std::lock_guard<std::mutex> guard(table().lock);
        if (Slot* slot = findSlot(GetCurrentThreadId())) {
            hasSlot = true;
            dib = slot->dib;
        }
    }
    if (hasSlot && dib) {
        const auto* info = static_cast<const BITMAPINFO*>(dib);
        const size_t palette = info->bmiHeader.biBitCount == 24 ? 0 : size_t(info->bmiHeader.biClrUsed) * 4;
        const void* bits = static_cast<const char*>(dib) + info->bmiHeader.biSize + palette;
        const ScopedBitmap bitmap(CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS));
        const ScopedMemoryDc memory(dc);
        const ScopedSelection selected(memory.get(), bitmap.get());
        const RECT& r = paint.area();
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.get(), r.left, r.top, SRCCOPY);
    } else if (hasSlot) {
        static const char text[] = "IPL Image is NULL";
        TextOutA(dc, 10, 10, text, int(sizeof text - 1));
    }
}

INT_PTR CALLBACK viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* start = reinterpret_cast<ViewerStart*>(lParam);
        const void* dib = start->dib;
        if (!claimSlot(*start)) {
            std::free(start->dib);
            start->dib = nullptr;
            dib = nullptr;
        }
        sizeToDib(window, dib, start->x, start->y);
        SetWindowTextA(window, start->hasCaption ? start->caption.c_str() : "IPL Viewer");
        // Shown before the caller goes on, so the window it was promised is on screen.
        ShowWindow(window, SW_SHOW);
        InvalidateRect(window, nullptr, FALSE);
        SetEvent(start->started.get());
        return TRUE;
    }
    case WM_ERASEBKGND: {
        // The picture covers the whole client area: erasing first would only flicker.
        std::lock_guard<std::mutex> guard(table().lock);
        const Slot* slot = findSlot(GetCurrentThreadId());
        if (!slot || !slot->dib)
            return FALSE;
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_PAINT:
        paintDib(window);
        return TRUE;
    case WM_CLOSE:
        releaseSlot();
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// A dialog template with no controls: popup, caption, system menu, modal frame.
struct alignas(4) ViewerTemplate {
    DLGTEMPLATE dialog;
    WORD menu;
    WORD windowClass;
    WORD title;
};

// Ends a viewer thread: its slot (if it ever got one) or else its count is given back,
// so a viewer whose dialog never came up leaks nothing.
void finishViewer(ViewerStart& start)
{
    releaseSlot();
    if (!start.hadSlot) {
        std::lock_guard<std::mutex> guard(table().lock);
        --table().running;
    }
    SetEvent(start.started.get());
}

DWORD WINAPI viewerThread(void* parameter)
{
    std::unique_ptr<std::shared_ptr<ViewerStart>> handed(static_cast<std::shared_ptr<ViewerStart>*>(parameter));
    ViewerStart& start = **handed;
    if (!start.dib) {
        finishViewer(start);
        notify("Pointer to DIB image is NULL!", MB_ICONWARNING);
        return DWORD(-1);
    }
    ViewerTemplate dialogTemplate{};
    dialogTemplate.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
    dialogTemplate.dialog.x = short(start.x);
    dialogTemplate.dialog.y = short(start.y);
    dialogTemplate.dialog.cx = kDialogUnits;
    dialogTemplate.dialog.cy = kDialogUnits;
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialogTemplate.dialog, nullptr, viewerProc, LPARAM(&start));
    finishViewer(start);
    return 0;
}

} // namespace

void qimViewDib(void* dib, const char* caption, unsigned flags, int y, int x)
{
    if (!internalCheck(dib != nullptr, internal_error_ids::viewDibNull))
        return;
    auto start = std::make_shared<ViewerStart>();
    start->dib = dib;
    start->hasCaption = caption != nullptr;
    start->caption = caption ? caption : "";
    start->flags = flags;
    start->x = x;
    start->y = y;
    start->started.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));

    ViewerTable& t = table();
    ScopedKernelHandle thread;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (t.running >= kMaxViewers) {
            start->dib = nullptr;
            std::free(dib);
        } else if (start->started) {
            auto* handed = new std::shared_ptr<ViewerStart>(start);
            thread.reset(CreateThread(nullptr, 0, viewerThread, handed, 0, nullptr));
            if (thread)
                ++t.running;
            else
                delete handed;
        }
    }
    if (!thread) {
        if (!start->dib)
            notify("Too many threads!", MB_ICONERROR);
        return;
    }
    WaitForSingleObject(start->started.get(), kStartTimeoutMs);
    if (flags & kQimViewFlagWait)
        WaitForSingleObject(thread.get(), INFINITE);
}

int qimViewerOpenCount()
{
    std::lock_guard<std::mutex> guard(table().lock);
    return table().running;
}

void qimViewerSetNotice(QimViewerNotice notice)
{
    std::lock_guard<std::mutex> guard(noticeLock);
    customNotice = std::move(notice);
}

template <typename T>
void QimImgT<T>::show(int y, int x, bool wait) const
{
    if (!internalCheck(allocated(), internal_error_ids::showNotAllocated))
        return;
    std::cout << "Width: " << width() << " Height: " << height() << " Bit Depth: " << header().depth
              << " Channels: " << header().nChannels << std::endl;
    // A conversion that fails hands the viewer null, which it reports.
    qimViewDib(toDib(nullptr, nullptr), "DIB Image", wait ? kQimViewFlagWait : kQimViewFlagShown, y, x);
}

template void QimImgT<unsigned char>::show(int, int, bool) const;
template void QimImgT<QimRgba8>::show(int, int, bool) const;
template void QimImgT<float>::show(int, int, bool) const;
template void QimImgT<signed char>::show(int, int, bool) const;
