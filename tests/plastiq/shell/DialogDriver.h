#pragma once
// Plays the user of the modal dialogs a test opens: a thread timer fires inside their modal
// loops, runs the test's script on the dialog with the expected caption, and closes every
// message box that appears meanwhile, noting its text. No test waits on a box.

#include "support/MessageBoxRecorder.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DialogDriver {
public:
    using Script = std::function<void(HWND dialog)>;

    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Runs `script` once on the next dialog shown with this caption.
    void onDialog(const std::wstring& caption, Script script);
    // Texts of the message boxes closed so far, shown as windows or through the program's
    // message-box seam; each was closed with its first button.
    std::vector<std::wstring> messageBoxes() const;

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
    void poll();

    UINT_PTR timer_ = 0;
    bool running_ = false;
    std::vector<std::pair<std::wstring, Script>> scripts_;
    std::vector<std::wstring> boxes_;
    MessageBoxRecorder seamBoxes_{MessageBoxRecorder::firstButton};
};

// Clicks a button of a dialog as the user does: the button sends its own notification.
void clickButton(HWND dialog, int id);
// Selects an entry of a combo box and tells its dialog, as a choice with the mouse does.
void chooseComboEntry(HWND dialog, int id, int index);
// Selects exactly the given entries of a list box.
void selectListEntries(HWND dialog, int id, const std::vector<int>& indices);
std::vector<std::wstring> listEntries(HWND dialog, int id);
std::wstring windowText(HWND window);
// Sends the trackbar scroll code (and position for the thumb codes) as the trackbar does.
void scrollTrackbar(HWND dialog, int id, int code, int position = 0);
