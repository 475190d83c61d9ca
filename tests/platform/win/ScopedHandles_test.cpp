// Each scoped owner gives its handle back exactly once, the way the handle was obtained.
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedFindHandle.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedGlContext.h"
#include "platform/win/ScopedKernelHandle.h"
#include "platform/win/ScopedLibrary.h"
#include "platform/win/ScopedLocalMemory.h"
#include "platform/win/ScopedMenu.h"
#include "platform/win/ScopedRegKey.h"
#include "platform/win/ScopedSavedDc.h"
#include "platform/win/ScopedSelection.h"
#include "platform/win/ScopedWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// A top-level STATIC window at the screen's corner, destroyed with its owner.
ScopedWindow staticPopup(const char* title, int width, int height, DWORD moreStyle = 0)
{
    // The window has no parent. Creation can fail and leave the owner empty, so callers assert on
    // it.
    return ScopedWindow(CreateWindowExA(0, "STATIC", title, WS_POPUP | moreStyle, 0, 0, width, height, nullptr, nullptr,
                                        nullptr, nullptr));
}

bool gdiObjectExists(HGDIOBJ object)
{
    // GetObjectType returns 0 once a handle no longer names a GDI object, which is how these tests
    // detect deletion.
    return GetObjectType(object) != 0;
}

// Every owner is move-only; a copy would give two owners of one handle and two releases.
static_assert(!std::is_copy_constructible_v<ScopedRegKey> && !std::is_copy_assignable_v<ScopedRegKey>);
static_assert(!std::is_copy_constructible_v<ScopedBrush> && !std::is_copy_assignable_v<ScopedBrush>);
static_assert(!std::is_copy_constructible_v<ScopedMenu> && !std::is_copy_assignable_v<ScopedMenu>);
static_assert(!std::is_copy_constructible_v<ScopedWindowDc> && !std::is_copy_constructible_v<ScopedMemoryDc> &&
              !std::is_copy_constructible_v<ScopedPaintDc>);
static_assert(!std::is_copy_constructible_v<ScopedSelection> && !std::is_copy_constructible_v<ScopedDeferredMoves>);
static_assert(!std::is_copy_constructible_v<ScopedKernelHandle> && !std::is_copy_assignable_v<ScopedKernelHandle>);
static_assert(!std::is_copy_constructible_v<ScopedFindHandle> && !std::is_copy_assignable_v<ScopedFindHandle>);
static_assert(!std::is_copy_constructible_v<ScopedGlContext> && !std::is_copy_assignable_v<ScopedGlContext>);
static_assert(!std::is_copy_constructible_v<ScopedWindow> && !std::is_copy_assignable_v<ScopedWindow>);
static_assert(!std::is_copy_constructible_v<ScopedLibrary> && !std::is_copy_assignable_v<ScopedLibrary>);
static_assert(!std::is_copy_constructible_v<ScopedLocalMemory<wchar_t>> &&
              !std::is_copy_assignable_v<ScopedLocalMemory<wchar_t>>);
static_assert(!std::is_copy_constructible_v<ScopedSavedDc> && !std::is_copy_assignable_v<ScopedWindowDc>);

TEST(ScopedGdiObject, DeletesItsObjectOnceAndMovesOwnership)
{
    HBRUSH raw = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(gdiObjectExists(raw));
    {
        ScopedBrush first(raw);
        ScopedBrush second(std::move(first));
        // A moved-from owner reads as false and holds nothing to release.
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        ScopedBrush third;
        // Move assignment into an empty owner leaves `third` as the only owner, so the brush is
        // deleted exactly once when the scope ends.
        third = std::move(second);
        EXPECT_TRUE(gdiObjectExists(raw));
    }
    EXPECT_FALSE(gdiObjectExists(raw));

    HBRUSH replaced = CreateSolidBrush(RGB(4, 5, 6));
    ScopedBrush brush(replaced);
    // The new brush replaces the old one, which is deleted at once; the new one goes when `brush`
    // leaves scope.
    brush.reset(CreateSolidBrush(RGB(7, 8, 9)));
    EXPECT_FALSE(gdiObjectExists(replaced)) << "reset deletes the object it held";
}

// Moves `object` through a construction and an assignment: it lives while the last owner does
// and is deleted once that one goes.
template <class Handle>
void expectMovedAndDeletedOnce(Handle object)
{
    // Works for any handle type ScopedGdiObject takes, here pens and regions.
    ASSERT_TRUE(gdiObjectExists(object));
    {
        ScopedGdiObject<Handle> first(object);
        ScopedGdiObject<Handle> second(std::move(first));
        EXPECT_FALSE(first);
        ScopedGdiObject<Handle> third;
        third = std::move(second);
        EXPECT_EQ(third.get(), object);
        EXPECT_TRUE(gdiObjectExists(object)) << "the moved-from owners deleted nothing";
    }
    EXPECT_FALSE(gdiObjectExists(object));
}

TEST(ScopedGdiObject, PensAndRegionsAreDeletedOnceAndMove)
{
    expectMovedAndDeletedOnce(CreatePen(PS_SOLID, 2, RGB(1, 2, 3)));
    expectMovedAndDeletedOnce(CreateRectRgn(0, 0, 10, 20));
    expectMovedAndDeletedOnce(CreateEllipticRgn(0, 0, 10, 20));
}

bool kernelHandleOpen(HANDLE handle)
{
    DWORD flags = 0;
    // GetHandleInformation fails on a handle that has been closed.
    return GetHandleInformation(handle, &flags) != 0;
}

TEST(ScopedKernelHandle, ClosesItsObjectOnceAndMoves)
{
    // A manual-reset event, created unsignalled.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(kernelHandleOpen(event));
    {
        ScopedKernelHandle first(event);
        ScopedKernelHandle second(std::move(first));
        EXPECT_FALSE(first);
        ScopedKernelHandle third;
        third = std::move(second);
        EXPECT_TRUE(kernelHandleOpen(event)) << "the moved-from owners closed nothing";
        // SetEvent through `third` shows the moved handle is still usable.
        EXPECT_TRUE(SetEvent(third.get()));
    }
    EXPECT_FALSE(kernelHandleOpen(event));

    // Both ways the system says "no object" are empty, and neither is closed.
    EXPECT_FALSE(ScopedKernelHandle(nullptr));
    // INVALID_HANDLE_VALUE is what CreateFile returns on failure, while most other creators return
    // null; an owner treats both as empty.
    EXPECT_FALSE(ScopedKernelHandle(INVALID_HANDLE_VALUE));
    const HANDLE failedOpen = CreateFileA("no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_FALSE(ScopedKernelHandle(failedOpen));
}

TEST(ScopedFindHandle, EndsItsSearchOnceAndMoves)
{
    // Creates an empty file so the pattern has a match. With only that match, FindNextFileA
    // reports ERROR_NO_MORE_FILES while the search is open.
    std::fclose(std::fopen("scoped-find.txt", "wb"));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("scoped-find.*", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    {
        ScopedFindHandle first(search);
        ScopedFindHandle second(std::move(first));
        EXPECT_FALSE(first);
        ScopedFindHandle third;
        third = std::move(second);
        // Clears the last error so the code read next comes from this call alone.
        SetLastError(0);
        EXPECT_FALSE(FindNextFileA(third.get(), &found));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES)) << "the search is still open";
    }
    SetLastError(0);
    // Once the owner has closed the search, the stale handle gives ERROR_INVALID_HANDLE instead.
    EXPECT_FALSE(FindNextFileA(search, &found));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << "the search was ended";
    // A search with no match returns INVALID_HANDLE_VALUE, which leaves the owner empty.
    EXPECT_FALSE(ScopedFindHandle(FindFirstFileA("no-such-file.*", &found)));
    DeleteFileA("scoped-find.txt");
}

// Makes a context for the window, hands it through two moves and makes it current before the
// last owner goes.
void expectContextDeletedOnce(HWND window)
{
    // The DC lives for the whole function, longer than the context made on it.
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 16;
    // A pixel format has to be set on the DC before wglCreateContext can make a context for it.
    ASSERT_TRUE(SetPixelFormat(dc.get(), ChoosePixelFormat(dc.get(), &format), &format));
    HGLRC context = wglCreateContext(dc.get());
    ASSERT_NE(context, nullptr);
    {
        ScopedGlContext first(context);
        ScopedGlContext second(std::move(first));
        EXPECT_FALSE(first);
        ScopedGlContext third;
        third = std::move(second);
        // The context is current when its owner goes, so the owner has to leave no context current
        // before deleting it.
        ASSERT_TRUE(wglMakeCurrent(dc.get(), third.get())) << "the moved-from owners deleted nothing";
    }
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the context was made not current before it went";
    // Making a deleted context current fails.
    EXPECT_FALSE(wglMakeCurrent(dc.get(), context)) << "the context is gone";
}

TEST(ScopedGlContext, DeletesItsContextOnceAndLeavesNoneCurrent)
{
    const ScopedWindow window = staticPopup("gl", 32, 32, WS_CLIPCHILDREN);
    ASSERT_TRUE(window);
    expectContextDeletedOnce(window.get());
}

TEST(ScopedSelection, PutsThePreviousObjectBackBeforeTheObjectIsDeleted)
{
    // A memory DC compatible with the screen.
    const ScopedMemoryDc dc(nullptr);
    ASSERT_TRUE(dc);
    // The brush the DC starts with, which must be selected again at the end.
    const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_BRUSH);
    HBRUSH raw = CreateSolidBrush(RGB(10, 20, 30));
    {
        // Declaration order matters: the selection is destroyed first and puts `before` back, so
        // the brush is no longer selected when it is deleted.
        const ScopedBrush brush(raw);
        const ScopedSelection selected(dc.get(), brush.get());
        EXPECT_TRUE(selected);
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), raw);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), before);
    EXPECT_FALSE(gdiObjectExists(raw));
}

TEST(ScopedDc, MemoryDcIsDeletedAndWindowDcsAreGivenBack)
{
    HDC memory = nullptr;
    {
        const ScopedMemoryDc dc(nullptr);
        memory = dc.get();
        // While the owner lives, the handle is a memory DC.
        EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
    }
    EXPECT_EQ(GetObjectType(memory), 0u);

    const ScopedWindow window = staticPopup("dc", 40, 30);
    ASSERT_TRUE(window);
    // Each round gets new DCs after the previous round's owners gave theirs back, so a DC that was
    // never given back would show up here.
    for (int round = 0; round < 3; ++round) {
        const ScopedWindowDc client = ScopedWindowDc::client(window.get());
        const ScopedWindowDc whole = ScopedWindowDc::whole(window.get());
        EXPECT_TRUE(client);
        EXPECT_TRUE(whole);
        EXPECT_EQ(WindowFromDC(client.get()), window.get());
    }
}

TEST(ScopedDc, WindowDcIsGivenBackOnceToTheWindowItCameFrom)
{
    const ScopedWindow owned = staticPopup("dc", 40, 30);
    const ScopedWindow otherOwned = staticPopup("other", 40, 30);
    ASSERT_TRUE(owned);
    ASSERT_TRUE(otherOwned);
    HWND window = owned.get();
    HWND other = otherOwned.get();
    HDC raw = nullptr;
    {
        ScopedWindowDc first = ScopedWindowDc::client(window);
        raw = first.get();
        ScopedWindowDc second(std::move(first));
        EXPECT_FALSE(first);
        // `third` starts with a DC of the other window. The assignment gives that DC back and
        // takes over `second`'s.
        ScopedWindowDc third = ScopedWindowDc::client(other);
        third = std::move(second);
        EXPECT_EQ(third.get(), raw);
        EXPECT_EQ(WindowFromDC(raw), window) << "the moved-from owners gave nothing back";
    }
    // ReleaseDC returns 0 for a DC that is no longer out, so this confirms it was given back
    // exactly once.
    EXPECT_EQ(ReleaseDC(window, raw), 0) << "the DC was given back already";
    ScopedWindowDc reset = ScopedWindowDc::client(window);
    raw = reset.get();
    // reset with no argument gives the DC back and leaves the owner empty.
    reset.reset();
    EXPECT_FALSE(reset);
    EXPECT_EQ(ReleaseDC(window, raw), 0) << "reset gave the DC back";
}

TEST(ScopedSavedDc, RestoresTheObjectsAndModesOfTheDc)
{
    const ScopedMemoryDc dc(nullptr);
    ASSERT_TRUE(dc);
    const HGDIOBJ fontBefore = GetCurrentObject(dc.get(), OBJ_FONT);
    const int modeBefore = GetBkMode(dc.get());
    const ScopedFont font(CreateFontA(12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    {
        // Saves the DC's state, which is restored when the scope ends.
        const ScopedSavedDc saved(dc.get());
        EXPECT_TRUE(saved);
        SelectObject(dc.get(), font.get());
        // Switches to whichever mode differs from the start, so the restore can be seen.
        SetBkMode(dc.get(), modeBefore == TRANSPARENT ? OPAQUE : TRANSPARENT);
        {
            // Saves nest: the inner scope restores only the state at its own start, so the bold
            // font is selected again.
            const ScopedSavedDc inner(dc.get());
            SelectObject(dc.get(), GetStockObject(SYSTEM_FONT));
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), font.get()) << "the inner scope restored its own state only";
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), fontBefore);
    EXPECT_EQ(GetBkMode(dc.get()), modeBefore);
    // No DC means nothing is saved, and the owner reads as false.
    EXPECT_FALSE(ScopedSavedDc(nullptr)) << "no DC, nothing saved";
}

TEST(ScopedWindow, DestroysItsWindowOnceAndMoves)
{
    HWND raw = CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        ScopedWindow first(raw);
        ScopedWindow second(std::move(first));
        EXPECT_FALSE(first);
        ScopedWindow third = staticPopup("replaced", 20, 20);
        HWND replaced = third.get();
        third = std::move(second);
        // Move assignment destroys the window that `third` held before.
        EXPECT_FALSE(IsWindow(replaced)) << "the window assigned over was destroyed";
        EXPECT_TRUE(IsWindow(raw)) << "the moved-from owners destroyed nothing";
    }
    EXPECT_FALSE(IsWindow(raw));
}

TEST(ScopedLibrary, FreesTheModuleOnceAndMoves)
{
    // A module this program never loads otherwise, so the owner's reference is its only one.
    const char* const name = "msimg32.dll";
    // Precondition: the module is not already loaded. Otherwise freeing it would only drop a
    // reference count, and it would stay loaded.
    ASSERT_EQ(GetModuleHandleA(name), nullptr);
    {
        ScopedLibrary first(LoadLibraryA(name));
        ASSERT_TRUE(first);
        ScopedLibrary second(std::move(first));
        EXPECT_FALSE(first);
        ScopedLibrary third;
        third = std::move(second);
        EXPECT_NE(GetModuleHandleA(name), nullptr) << "the moved-from owners freed nothing";
    }
    EXPECT_EQ(GetModuleHandleA(name), nullptr);
    // LoadLibraryA returns null for a module it cannot find, which leaves the owner empty.
    EXPECT_FALSE(ScopedLibrary(LoadLibraryA("no-such-library.dll")));
}

TEST(ScopedLocalMemory, FreesTheSystemsBufferOnceAndMoves)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER, FormatMessageW allocates the text itself and stores the
    // pointer in `text`, hence the cast of &text.
    ASSERT_NE(
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr),
        0u);
    // Maps the pointer to its local handle so that LocalSize can check the block after the owner
    // frees it.
    const HLOCAL block = LocalHandle(text);
    ASSERT_NE(block, nullptr);
    {
        ScopedLocalMemory<wchar_t> first(text);
        ScopedLocalMemory<wchar_t> second(std::move(first));
        EXPECT_FALSE(first);
        ScopedLocalMemory<wchar_t> third;
        third = std::move(second);
        EXPECT_NE(LocalSize(block), 0u) << "the moved-from owners freed nothing";
    }
    SetLastError(0);
    // LocalSize returns 0 for a block that has been freed.
    EXPECT_EQ(LocalSize(block), 0u);
}

TEST(ScopedDc, PaintDcCoversTheInvalidAreaAndLeavesTheWindowValid)
{
    // Only a shown window keeps an update region.
    const ScopedWindow owned = staticPopup("paint", 40, 30, WS_VISIBLE);
    ASSERT_TRUE(owned);
    HWND window = owned.get();
    // Clears the update region so that only `invalid` is left to paint.
    ValidateRect(window, nullptr);
    const RECT invalid{5, 6, 17, 19};
    InvalidateRect(window, &invalid, FALSE);
    {
        const ScopedPaintDc paint(window);
        ASSERT_NE(paint.get(), nullptr);
        EXPECT_EQ(WindowFromDC(paint.get()), window);
        // The paint area is the rectangle that was invalidated, 5, 6 to 17, 19.
        const RECT& area = paint.area();
        EXPECT_TRUE(EqualRect(&area, &invalid))
            << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom;
    }
    // Ending the paint validates the area, so no update region remains.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing is left to paint";
}

TEST(ScopedDeferredMoves, MovesEveryWindowAtTheEndAndNoneAfterAFailedStep)
{
    const ScopedWindow owned = staticPopup("parent", 200, 100);
    ASSERT_TRUE(owned);
    HWND parent = owned.get();
    // Both children start at 0, 0, 10 x 10 inside the parent.
    HWND first = CreateWindowExA(0, "STATIC", "1", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    HWND second = CreateWindowExA(0, "STATIC", "2", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // Converts a child's screen rectangle into the parent's client coordinates; the RECT is
    // handled as two POINTs.
    const auto placed = [parent](HWND child) {
        RECT box;
        GetWindowRect(child, &box);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
        return box;
    };
    // Left, top, right and bottom: a box 50 wide and 15 high at 20, 30.
    const RECT box{20, 30, 70, 45};
    {
        // The hint is 1, but two windows are moved.
        ScopedDeferredMoves moves(1); // more windows than the hint
        moves.move(first, box, SWP_NOZORDER);
        // Takes x, y, width and height, so 100, 5, 40, 20 lands at 100, 5 to 140, 25.
        moves.move(second, 100, 5, 40, 20, SWP_NOZORDER);
        EXPECT_TRUE(moves);
        EXPECT_EQ(placed(first).left, 0) << "nothing moves before the end of the scope";
    }
    RECT now = placed(first);
    EXPECT_TRUE(EqualRect(&now, &box));
    now = placed(second);
    const RECT expected{100, 5, 140, 25};
    EXPECT_TRUE(EqualRect(&now, &expected));

    {
        ScopedDeferredMoves moves(2);
        // A null window makes the step fail, and the batch reads as false from then on.
        moves.move(nullptr, box, SWP_NOZORDER);
        EXPECT_FALSE(moves);
        // This step follows the failure and must not move `first`; the check below expects it
        // still at `box`.
        moves.move(first, 0, 0, 5, 5, SWP_NOZORDER);
    }
    now = placed(first);
    EXPECT_TRUE(EqualRect(&now, &box)) << "a batch with a failed step moves nothing";
}

TEST(ScopedMenu, DestroysAMenuThatWasNotHandedOver)
{
    HMENU kept = nullptr;
    HMENU destroyed = nullptr;
    {
        ScopedMenu handedOver(CreatePopupMenu());
        ScopedMenu owned(CreatePopupMenu());
        destroyed = owned.get();
        ScopedMenu movedTo(std::move(owned));
        // release hands the menu out without destroying it. The caller must destroy it, which
        // happens at the end of this test.
        kept = handedOver.release();
        EXPECT_FALSE(handedOver);
        EXPECT_TRUE(IsMenu(destroyed));
    }
    // `owned` was moved into `movedTo`, which destroyed the menu when the scope ended.
    EXPECT_FALSE(IsMenu(destroyed));
    EXPECT_TRUE(IsMenu(kept));
    DestroyMenu(kept);
}

TEST(ScopedRegKey, ClosesItsKey)
{
    // The process id in the path keeps runs in separate processes from sharing a key.
    const std::string path = "Software\\PlastiqTestScratch\\handles-" + std::to_string(GetCurrentProcessId());
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    {
        ScopedRegKey first(raw);
        ScopedRegKey second;
        second = std::move(first);
        EXPECT_FALSE(first);
        // With every output null, RegQueryInfoKeyA only checks that the key is open.
        EXPECT_EQ(RegQueryInfoKeyA(second.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
    }
    // The key was closed when `second` went, so the query on the old handle fails.
    EXPECT_NE(RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Removes only the scratch key; its parent is left in place.
    RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

} // namespace
