// The system bitmaps (OBM_*) are declared only with OEMRESOURCE.
#define OEMRESOURCE

#include "plastiq/view/QanWinBasic.h"

#include "MessagePump.h"
#include "platform/win/ScopedGdiObject.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <vector>

namespace {

// Records what reaches the object and can refuse its creation.
class RecordingWindow : public QanWinBasicC {
public:
    // Passes the class name first and the quit flag second, the base's order. Most tests give
    // their window a class name of its own.
    explicit RecordingWindow(bool quit = false, const std::string& name = defaultClassName) : QanWinBasicC(name, quit)
    {}

    // Every message that reaches the object is recorded before the base handles it, so a test can
    // see which message arrived first.
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
    // Keeps the handle given during creation for comparison with handle() afterwards. Returning
    // false here is how a test makes creation fail.
    bool onCreate(HWND window, CREATESTRUCTA*) override
    {
        windowAtCreate = window;
        return acceptCreate;
    }
    // Counts each destruction and still calls the base, so the base's own teardown runs as it
    // would without the override.
    void onDestroy(HWND window) override
    {
        ++destroyCount;
        QanWinBasicC::onDestroy(window);
    }
    // Only clears WS_VISIBLE from the style the base prepared, so these windows are created
    // hidden.
    void getCreateParams(CREATESTRUCTA& params) override { params.style &= ~WS_VISIBLE; }

    // Message ids in arrival order, including those sent during creation.
    std::vector<UINT> messages;
    HWND windowAtCreate = nullptr;
    bool acceptCreate = true;
    int destroyCount = 0;
};

// Built with only the quit flag, so it gets the base's default class; the first test expects that
// class to be the one RecordingWindow uses by default.
class OtherDefaultClassWindow : public QanWinBasicC {
public:
    OtherDefaultClassWindow() : QanWinBasicC(false) {}
};

// No parent, at 10,10, 200 by 150. The windows stay hidden because of the classes'
// getCreateParams, not because of this helper.
bool createHidden(QanWinBasicC& window, HINSTANCE instance = testInstance())
{
    return window.registerAndCreate(instance, nullptr, 10, 10, 200, 150);
}

} // namespace

TEST(QanWinBasic, RegistersEachClassOnceAndSharesTheDefaultClass)
{
    RecordingWindow first;
    OtherDefaultClassWindow second;
    // A second RegisterClassA of the same name would fail: true means the existing class was found.
    ASSERT_TRUE(first.registerClass(testInstance()));
    // Registering the same class a second time must report success, not the failure a duplicate
    // RegisterClassA returns.
    ASSERT_TRUE(first.registerClass(testInstance()));
    ASSERT_TRUE(second.registerClass(testInstance()));

    WNDCLASSA found{};
    ASSERT_TRUE(GetClassInfoA(testInstance(), "QanWinAbsClass", &found));
    // The class is expected to route messages through the static procedure and to reserve exactly
    // one pointer-sized slot; the next test finds the object pointer in that slot.
    EXPECT_EQ(found.lpfnWndProc, &QanWinBasicC::staticWndProc);
    EXPECT_EQ(found.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
}

TEST(QanWinBasic, CreatesDestroysAndCreatesAgain)
{
    RecordingWindow window(false, "QanTestRecreate");
    ASSERT_TRUE(createHidden(window));
    const HWND first = window.handle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window.windowAtCreate, first);
    // The object pointer fills the pointer-sized extra bytes.
    EXPECT_EQ(GetWindowLongPtrA(first, 0), reinterpret_cast<LONG_PTR>(&window));
    // Messages before WM_NCCREATE never reach the object.
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.front(), static_cast<UINT>(WM_NCCREATE));

    // A second create keeps the window but takes the new instance.
    const HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x1234));
    EXPECT_TRUE(window.create(other, nullptr, 0, 0, 10, 10));
    EXPECT_EQ(window.handle(), first);
    EXPECT_EQ(window.instance(), other);

    // Closing destroys the window, clears the handle and runs onDestroy exactly once.
    window.close();
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(window.destroyCount, 1);
    window.close(); // no window: only forgets the handle
    EXPECT_FALSE(window.isOpen());

    // The class registered for the first window serves the second; destroyCount reaches 2, one for
    // each real window.
    ASSERT_TRUE(createHidden(window));
    EXPECT_TRUE(window.isOpen());
    window.close();
    EXPECT_EQ(window.destroyCount, 2);
}

TEST(QanWinBasic, RefusedCreationLeavesNoWindow)
{
    RecordingWindow window(false, "QanTestRefused");
    // onCreate will return false, and registerAndCreate is expected to report the failure and keep
    // no handle.
    window.acceptCreate = false;
    EXPECT_FALSE(createHidden(window));
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_FALSE(window.isOpen());
}

TEST(QanWinBasic, QuitOnDestroyPostsQuitWithCodeZero)
{
    // Empties the queue first, so a WM_QUIT found below can only come from this window's
    // destruction.
    pumpMessages();
    {
        RecordingWindow window(true, "QanTestQuit");
        ASSERT_TRUE(createHidden(window));
        // The destructor closes a window that still exists.
    }
    MSG message;
    // PM_REMOVE takes the WM_QUIT out of the queue so it cannot end a later message loop in the
    // same thread.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);

    // The same class name with quit false: the test expects the quit behaviour to follow each
    // object, not its class, so closing this window must post nothing.
    RecordingWindow quiet(false, "QanTestQuit");
    ASSERT_TRUE(createHidden(quiet));
    const HWND window = quiet.handle();
    quiet.close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(QanWinBasic, DestroyWindowHandleNullsTheHandleFirst)
{
    RecordingWindow window(false, "QanTestDestroyHandle");
    ASSERT_TRUE(createHidden(window));
    HWND handle = window.handle();
    // Nonzero for a destroyed window. Afterwards both the caller's variable and the object's own
    // handle are expected to be null.
    EXPECT_NE(destroyWindowHandle(&handle), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(window.handle(), nullptr);
    // A variable that is already null destroys nothing and returns 0.
    EXPECT_EQ(destroyWindowHandle(&handle), 0);
}

TEST(QanWinBasic, ForgetUndoTagReachesThePagesGrandparent)
{
    struct MainWindow : RecordingWindow {
        MainWindow() : RecordingWindow(false, "QanTestMain") {}
        LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == qanMsgPushUndo) {
                undoTag = static_cast<INT_PTR>(wParam);
                undoSnapshot = lParam;
            }
            return RecordingWindow::windowProc(window, message, wParam, lParam);
        }
        INT_PTR undoTag = 0;
        // The starting values differ from the expected -1 and 0, so the test fails if the message
        // never reaches the main window.
        LPARAM undoSnapshot = 1;
    } main;
    ASSERT_TRUE(createHidden(main));
    // Two nested static controls put the page two levels below main, so main is the page's
    // grandparent.
    HWND host =
        CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 10, 10, main.handle(), nullptr, testInstance(), nullptr);
    HWND page = CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 10, 10, host, nullptr, testInstance(), nullptr);
    QanWinBasicC::forgetUndoTag(page);
    EXPECT_EQ(main.undoTag, -1);
    EXPECT_EQ(main.undoSnapshot, 0);
}

TEST(QanWinBasic, LoadsABitmapAsA32BitBottomUpBlock)
{
    // Without an instance the system's own bitmaps are loaded.
    RecordingWindow window(false, "QanTestBitmap");
    const ScopedBitmap reference(LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CLOSE)));
    ASSERT_TRUE(reference);
    BITMAP info{};
    GetObjectA(reference.get(), sizeof info, &info);

    // The block is a BITMAPINFOHEADER followed directly by the pixels. The caller owns it and
    // frees it with std::free, as the test does at its end.
    void* block = window.loadBitmapPixels(GetDesktopWindow(), OBM_CLOSE);
    ASSERT_NE(block, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(block);
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, info.bmWidth);
    // A positive height, equal to the reference bitmap's height, marks the rows as bottom-up.
    EXPECT_EQ(header->biHeight, info.bmHeight);
    EXPECT_EQ(header->biBitCount, 32);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    const auto* pixels = reinterpret_cast<const unsigned char*>(header + 1);
    bool anyInk = false;
    // Four bytes for each pixel at 32 bits. Any nonzero byte shows that pixels were copied and not
    // only the header.
    for (long i = 0; i < 4L * info.bmWidth * info.bmHeight; ++i)
        anyInk = anyInk || pixels[i] != 0;
    EXPECT_TRUE(anyInk);
    std::free(block);
}

TEST(QanWinBasic, DialogMessagesMoveTheFocusBetweenControlsOnlyWhileTheWindowExists)
{
    RecordingWindow window(false, "QanTestDialogNavigation");
    MSG tab{};
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    // Before the window exists, even a Tab keystroke is not handled.
    EXPECT_FALSE(window.isDialogMessage(&tab));

    ASSERT_TRUE(createHidden(window));
    HWND first = CreateWindowExA(0, "button", "A", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 40, 20, window.handle(),
                                 nullptr, testInstance(), nullptr);
    HWND second = CreateWindowExA(0, "button", "B", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 40, 20, window.handle(),
                                  nullptr, testInstance(), nullptr);
    SetFocus(first);
    tab.hwnd = first;
    // With two WS_TABSTOP buttons, a Tab keydown aimed at the first is handled and moves the focus
    // to the second.
    EXPECT_TRUE(window.isDialogMessage(&tab));
    EXPECT_EQ(GetFocus(), second);
}

namespace {

// Keeps what the base's decoding hands to each handler.
class DecodedWindow : public QanWinBasicC {
public:
    DecodedWindow() : QanWinBasicC("QanTestDecoded", false) {}
    // WS_POPUP replaces the base's style completely, so the window has no caption and, without
    // WS_VISIBLE, stays hidden.
    void getCreateParams(CREATESTRUCTA& params) override { params.style = WS_POPUP; }
    void onSize(HWND, UINT type, int width, int height) override { sizes.push_back({type, width, height}); }
    void onCommand(HWND, int id, HWND control, int code) override { commands.push_back({id, control, UINT(code)}); }
    void onHScroll(HWND, HWND control, int code, int position) override
    {
        hScrolls.push_back({control, code, position});
    }
    void onVScroll(HWND, HWND control, int code, int position) override
    {
        vScrolls.push_back({control, code, position});
    }

    // One entry per handler call, in call order, holding the decoded arguments unchanged.
    std::vector<QanSizeArgs> sizes;
    std::vector<QanCommandArgs> commands;
    std::vector<QanScrollArgs> hScrolls;
    std::vector<QanScrollArgs> vScrolls;
};

} // namespace

TEST(QanWinBasic, HandsSizesCommandsAndScrollsDecodedToTheirHandlers)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    // The trackbar class used below must be registered before its CreateWindowExA can succeed.
    InitCommonControlsEx(&controls);
    DecodedWindow window;
    ASSERT_TRUE(createHidden(window));
    // The resize produces WM_SIZE. The expected width and height are the client rectangle's, not
    // the 250 by 180 outer size.
    MoveWindow(window.handle(), 0, 0, 250, 180, FALSE);
    RECT client;
    GetClientRect(window.handle(), &client);
    ASSERT_FALSE(window.sizes.empty());
    EXPECT_EQ(window.sizes.back().type, static_cast<UINT>(SIZE_RESTORED));
    EXPECT_EQ(window.sizes.back().width, client.right);
    EXPECT_EQ(window.sizes.back().height, client.bottom);

    // The child id 7 travels in the HMENU argument; clicking the button sends WM_COMMAND to the
    // parent with that id, the button's handle and BN_CLICKED.
    HWND button = CreateWindowExA(0, "button", "A", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, window.handle(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), testInstance(), nullptr);
    SendMessageA(button, BM_CLICK, 0, 0);
    ASSERT_EQ(window.commands.size(), 1u);
    EXPECT_EQ(window.commands[0].id, 7);
    EXPECT_EQ(window.commands[0].control, button);
    EXPECT_EQ(window.commands[0].code, static_cast<UINT>(BN_CLICKED));

    HWND trackbar = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 30, 120, 30, window.handle(),
                                    nullptr, testInstance(), nullptr);
    // The right arrow moves the trackbar one line, and the parent receives WM_HSCROLL carrying the
    // trackbar's handle and TB_LINEDOWN.
    SendMessageA(trackbar, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_FALSE(window.hScrolls.empty());
    EXPECT_EQ(window.hScrolls[0].control, trackbar);
    EXPECT_EQ(window.hScrolls[0].code, TB_LINEDOWN);

    // The window's own scroll bar: no control, and the thumb position as a signed 16-bit value.
    SendMessageA(window.handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(-5)), 0);
    ASSERT_EQ(window.vScrolls.size(), 1u);
    EXPECT_EQ(window.vScrolls[0].control, nullptr);
    EXPECT_EQ(window.vScrolls[0].code, SB_THUMBTRACK);
    // The thumb position 0xFFFB, carried in the high word, must come back as -5 and not as 65531.
    EXPECT_EQ(window.vScrolls[0].position, -5);
    window.close();
}

TEST(QanWinBasic, DefaultPaintingValidatesTheWindow)
{
    // Without that, the system would send WM_PAINT again and again.
    OtherDefaultClassWindow window;
    ASSERT_TRUE(window.registerAndCreate(testInstance(), nullptr, 0, 0, 120, 90));
    InvalidateRect(window.handle(), nullptr, TRUE);
    SendMessageA(window.handle(), WM_PAINT, 0, 0);
    // FALSE means no invalid region is left after the single WM_PAINT that was sent.
    EXPECT_FALSE(GetUpdateRect(window.handle(), nullptr, FALSE));
    window.close();
}
