/*
 * Binds objects to Win32 windows: create passes the object as the creation parameter,
 * staticWndProc stores it in the window's extra bytes at WM_NCCREATE and forwards each later
 * message to the virtual windowProc. The base windowProc decodes the shared messages into
 * handlers, and each default handler re-encodes its message for DefWindowProcA. WM_DESTROY runs
 * onDestroy, whose default forgetWindow clears hwnd and may end the message loop. Alongside these
 * are helpers for undo notification, loading a bitmap resource as raw pixels, and destroying a
 * window through its handle.
 */
#include "plastiq/view/QanWinBasic.h"

#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"

#include <cstdlib>
#include <cstring>

// Objects built this way share the one default class name.
QanWinBasicC::QanWinBasicC(bool quitOnDestroy) : QanWinBasicC(defaultClassName, quitOnDestroy)
{}

QanWinBasicC::QanWinBasicC(const std::string& className, bool quitOnDestroy)
    : quitOnDestroy(quitOnDestroy), className(className)
{}

// WM_CLOSE reaches the base windowProc's default branch, DefWindowProcA destroys the window, and
// WM_DESTROY ends in forgetWindow; a handle whose window is already gone is simply dropped.
QanWinBasicC::~QanWinBasicC()
{
    // The derived parts are gone by now, so the base's handlers see the destruction.
    if (isOpen())
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
    else
        hwnd = nullptr;
}

WNDCLASSA QanWinBasicC::defaultWindowClass(HINSTANCE instance) const
{
    WNDCLASSA windowClass{};
    // The whole client area is repainted whenever the width or height changes.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = staticWndProc;
    windowClass.cbClsExtra = 0;
    // The object pointer lives in the extra bytes: pointer-sized on 64-bit Windows.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one is accepted as the background brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszMenuName = nullptr;
    // The pointer is valid only while className is unchanged; registerClass uses the record at
    // once.
    windowClass.lpszClassName = className.c_str();
    return windowClass;
}

bool QanWinBasicC::registerWindowClass(HINSTANCE instance, const WNDCLASSA& windowClass) const
{
    WNDCLASSA existing{};
    // The check goes by className, so when the class exists the record passed in is ignored and
    // the class is registered once for every object that shares it.
    if (GetClassInfoA(instance, className.c_str(), &existing))
        return true;
    return RegisterClassA(&windowClass) != 0;
}

bool QanWinBasicC::registerClass(HINSTANCE instance)
{
    return registerWindowClass(instance, defaultWindowClass(instance));
}

// Empty, so create's parameters are used unchanged.
void QanWinBasicC::getCreateParams(CREATESTRUCTA&)
{}

LRESULT QanWinBasicC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Returning -1 makes CreateWindowExA fail and return null, so create reports false.
        return onCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_SIZE: {
        // The sizes come sign-extended from the low and high words of lParam.
        const QanSizeArgs size = qanSizeArgs(wParam, lParam);
        onSize(window, size.type, size.width, size.height);
        return 0;
    }
    case WM_PAINT:
        onPaint(window);
        return 0;
    case WM_COMMAND: {
        const QanCommandArgs command = qanCommandArgs(wParam, lParam);
        onCommand(window, command.id, command.control, static_cast<int>(command.code));
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const QanScrollArgs scroll = qanScrollArgs(wParam, lParam);
        // Both scroll messages decode alike and differ only in the handler they reach.
        if (message == WM_HSCROLL)
            onHScroll(window, scroll.control, scroll.code, scroll.position);
        else
            onVScroll(window, scroll.control, scroll.code, scroll.position);
        return 0;
    }
    default:
        // Messages without a handler get default processing.
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool QanWinBasicC::onCreate(HWND, CREATESTRUCTA*)
{
    return true;
}

void QanWinBasicC::onDestroy(HWND)
{
    forgetWindow();
}

void QanWinBasicC::onSize(HWND window, UINT type, int width, int height)
{
    // The decoded values are packed back into the message's parameters for the default procedure.
    DefWindowProcA(window, WM_SIZE, type, MAKELPARAM(width, height));
}

void QanWinBasicC::onPaint(HWND window)
{
    DefWindowProcA(window, WM_PAINT, 0, 0);
}

void QanWinBasicC::onCommand(HWND window, int id, HWND control, int code)
{
    DefWindowProcA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

void QanWinBasicC::onHScroll(HWND window, HWND control, int code, int position)
{
    DefWindowProcA(window, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control));
}

void QanWinBasicC::onVScroll(HWND window, HWND control, int code, int position)
{
    DefWindowProcA(window, WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control));
}

void QanWinBasicC::forgetWindow()
{
    // Clearing hwnd during WM_DESTROY makes isOpen false from then on.
    hwnd = nullptr;
    // A main window ends the message loop with exit code 0.
    if (quitOnDestroy)
        PostQuitMessage(0);
}

bool QanWinBasicC::create(HINSTANCE instance, HWND parent, int x, int y, int width, int height)
{
    // The instance is recorded even when the window already exists.
    hinstance = instance;
    // A second create on an open window does nothing and ignores the new position and size.
    if (isOpen())
        return true;

    CREATESTRUCTA params{};
    params.lpszClass = className.c_str();
    params.lpszName = title.c_str();
    params.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    params.x = x;
    params.y = y;
    params.cx = width;
    params.cy = height;
    params.hwndParent = parent;
    params.hMenu = nullptr;
    params.hInstance = instance;
    params.dwExStyle = 0;
    // Derived windows change any field here, for example pages make themselves untitled children.
    getCreateParams(params);

    // this becomes lpCreateParams for staticWndProc; hwnd is set only when CreateWindowExA
    // returns, so handlers during creation see the window only through their window argument.
    hwnd = CreateWindowExA(params.dwExStyle, params.lpszClass, params.lpszName, params.style, params.x, params.y,
                           params.cx, params.cy, params.hwndParent, params.hMenu, params.hInstance, this);
    return hwnd != nullptr;
}

bool QanWinBasicC::registerAndCreate(HINSTANCE instance, HWND parent, int x, int y, int width, int height)
{
    // Creation is not tried when registration fails.
    return registerClass(instance) && create(instance, parent, x, y, width, height);
}

bool QanWinBasicC::isOpen() const
{
    // A handle whose window no longer exists counts as closed.
    return hwnd != nullptr && IsWindow(hwnd);
}

bool QanWinBasicC::isDialogMessage(MSG* message)
{
    return isOpen() && IsDialogMessageA(hwnd, message);
}

void QanWinBasicC::close()
{
    // Unlike in the destructor, the object is whole here, so a derived windowProc and its
    // onDestroy see the close.
    if (isOpen())
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
    else
        hwnd = nullptr;
}

LRESULT CALLBACK QanWinBasicC::staticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* params = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // Index 0 is the pointer-sized slot reserved by cbWndExtra in defaultWindowClass.
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(params->lpCreateParams));
    }
    // Messages before WM_NCCREATE (the first WM_GETMINMAXINFO) find no object yet.
    auto* object = reinterpret_cast<QanWinBasicC*>(GetWindowLongPtrA(window, 0));
    // Without an object the message gets default processing.
    if (object == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return object->windowProc(window, message, wParam, lParam);
}

void QanWinBasicC::forgetUndoTag(HWND page)
{
    SendMessageA(GetParent(GetParent(page)), qanMsgPushUndo, static_cast<WPARAM>(-1), 0);
}

void* QanWinBasicC::loadBitmapPixels(HWND window, WORD resourceId)
{
    // The scoped bitmap is released when the function returns, after its pixels are copied.
    const ScopedBitmap bitmap(LoadBitmapA(hinstance, MAKEINTRESOURCEA(resourceId)));
    BITMAP info{};
    GetObjectA(bitmap.get(), sizeof info, &info);

    // At 32 bits every row is already DWORD-aligned, so a 32 by 16 bitmap needs 2048 pixel bytes
    // with no padding, plus the header.
    const size_t pixelBytes = static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4;
    void* block = std::malloc(sizeof(BITMAPINFOHEADER) + pixelBytes);
    if (block != nullptr) {
        auto* header = static_cast<BITMAPINFOHEADER*>(block);
        std::memset(header, 0, sizeof *header);
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = info.bmWidth;
        header->biHeight = info.bmHeight; // positive: rows bottom-up
        header->biPlanes = 1;
        header->biBitCount = 32;
        header->biCompression = BI_RGB;
        const ScopedWindowDc dc = ScopedWindowDc::client(window);
        // header + 1 is the first byte past the header, where the pixels go; the header also
        // serves as the BITMAPINFO, since 32-bit BI_RGB has no colour table.
        GetDIBits(dc.get(), bitmap.get(), 0, static_cast<UINT>(info.bmHeight), header + 1,
                  reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    }
    return block;
}

BOOL destroyWindowHandle(HWND* handle)
{
    if (*handle == nullptr)
        return 0;
    // The handle is cleared before DestroyWindow, so code run by the destruction messages finds it
    // unset.
    HWND old = *handle;
    *handle = nullptr;
    return DestroyWindow(old);
}
