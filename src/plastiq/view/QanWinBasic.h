#pragma once
// Base of every window object of the program: one static window procedure finds the object
// in the window's extra bytes and forwards each message to the object's virtual windowProc.
// The base's windowProc decodes the messages every window shares (creation, destruction, size,
// painting, commands, scrolls) into virtual handlers; a derived windowProc takes only messages
// of its own and passes the rest on.
//
// Destruction: when the object goes while its window still exists, this base's destructor
// closes the window, but by then the derived parts are gone and their onDestroy no longer
// runs. So a derived window that owns anything (child windows, fonts and other GDI objects, GL
// contexts) releases it in its own destructor as well, the way its onDestroy does (see
// QanWinSlidersC), and both must cope with finding it released already.

#include <windows.h>

#include <string>

class QanWinBasicC {
public:
    explicit QanWinBasicC(bool quitOnDestroy);
    QanWinBasicC(const std::string& className, bool quitOnDestroy);
    virtual ~QanWinBasicC();

    QanWinBasicC(const QanWinBasicC&) = delete;
    QanWinBasicC& operator=(const QanWinBasicC&) = delete;

    // Virtual slots, in the order derived windows rely on.
    virtual bool registerClass(HINSTANCE instance);
    virtual void getCreateParams(CREATESTRUCTA& params);
    virtual LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool onCreate(HWND window, CREATESTRUCTA* params);
    virtual void onDestroy(HWND window);
    // Each default does what the default window procedure does with the message.
    virtual void onSize(HWND window, UINT type, int width, int height);
    virtual void onPaint(HWND window);
    virtual void onCommand(HWND window, int id, HWND control, int code);
    virtual void onHScroll(HWND window, HWND control, int code, int position);
    virtual void onVScroll(HWND window, HWND control, int code, int position);

    bool create(HINSTANCE instance, HWND parent, int x, int y, int width, int height);
    bool registerAndCreate(HINSTANCE instance, HWND parent, int x, int y, int width, int height);
    bool isOpen() const;
    void close();
    // Offers a message to the dialog manager for this window (Tab and the arrow keys move
    // between the controls of its pages); true when the window exists and the message was taken.
    bool isDialogMessage(MSG* message);

    HWND handle() const { return hwnd; }
    HINSTANCE instance() const { return hinstance; }
    const std::string& windowClassName() const { return className; }

    // Tells the main window (the page's grandparent) that the next change starts a new undo step.
    static void forgetUndoTag(HWND page);

    // A bitmap resource as one malloc'ed block: BITMAPINFOHEADER then 32-bit bottom-up pixels.
    // The caller frees it with free(); null when the block cannot be allocated.
    void* loadBitmapPixels(HWND window, WORD resourceId);

    // Modal file dialogs; each returns the chosen path or an empty string after a cancel.
    // *filterIndex goes in and comes back as the dialog left it. The folder of the last file
    // chosen is remembered per window object (narrow and wide dialogs separately).
    std::string getOpenFileName(HWND owner, const char* filter, int* filterIndex);
    // `proposed`, when given, is the name the save dialog starts with (a full path opens its folder).
    std::string getSaveFileName(HWND owner, const char* filter, int* filterIndex, const std::string& proposed = {});
    std::wstring getOpenFileNameW(HWND owner, const wchar_t* filter, int* filterIndex);

    static LRESULT CALLBACK staticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr const char* defaultClassName = "QanWinAbsClass";

protected:
    // Fills the class record every class of the framework starts from; registerClass
    // overrides change single fields of it.
    WNDCLASSA defaultWindowClass(HINSTANCE instance) const;
    bool registerWindowClass(HINSTANCE instance, const WNDCLASSA& windowClass) const;
    // Sets hwnd to null and posts WM_QUIT(0) when quitOnDestroy: the end of every onDestroy.
    void forgetWindow();

    HWND hwnd = nullptr;
    HINSTANCE hinstance = nullptr;
    bool quitOnDestroy;
    std::string title;
    std::string className;
    std::string lastFolder;
    std::wstring lastFolderW;
};

// Message parameters decoded once, by the base's windowProc and by derived windows for the
// messages of their own. Coordinates and sizes are signed: a captured mouse may be left of or
// above the window.
struct QanSizeArgs { // WM_SIZE
    UINT type;
    int width;
    int height;
};
struct QanCommandArgs { // WM_COMMAND
    int id;
    HWND control; // null for menus and accelerators
    UINT code;
};
struct QanScrollArgs { // WM_HSCROLL, WM_VSCROLL
    HWND control;      // null for the window's own scroll bars
    int code;
    int position; // for SB_THUMBTRACK and SB_THUMBPOSITION
};

inline QanSizeArgs qanSizeArgs(WPARAM wParam, LPARAM lParam)
{
    return {static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
inline QanCommandArgs qanCommandArgs(WPARAM wParam, LPARAM lParam)
{
    return {LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)};
}
inline QanScrollArgs qanScrollArgs(WPARAM wParam, LPARAM lParam)
{
    return {reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<short>(HIWORD(wParam))};
}

// Destroys *handle when set and nulls it first; returns DestroyWindow's result, 0 when unset.
BOOL destroyWindowHandle(HWND* handle);

// The private messages the framework sends to the main window.
constexpr UINT qanMsgPushUndo = WM_USER + 1;
// Install the main menu without the Edit menu (while the Morph page shows) or with it.
constexpr UINT qanMsgMenuWithoutEdit = WM_USER + 2;
constexpr UINT qanMsgMenuWithEdit = WM_USER + 3;
// To the Tween page, from the main window after it opened a face: take the face as the anchor.
constexpr UINT qanMsgTweenAnchor = WM_USER + 5;
// Repaint the view-options panel: the View page switched the textures on or off.
constexpr UINT qanMsgRepaintViewOptions = WM_USER + 7;
// To the Likento page, posted by its fitting thread: the fit has finished.
constexpr UINT qanMsgFitFinished = WM_USER + 99;
