#include "plastiq/pages/MorvaneNumberEdit.h"

#include "plastiq/view/QanEditedText.h"

void MorvaneNumberEditC::attach(HWND edit, int textLimit, Commit commit, TabTarget tabTarget, Commit enter)
{
    edit_ = edit;
    textLimit_ = textLimit;
    commit_ = std::move(commit);
    enter_ = enter ? std::move(enter) : commit_;
    tabTarget_ = std::move(tabTarget);
    // The object pointer and the old procedure need pointer-sized window longs.
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&staticProc)));
}

void MorvaneNumberEditC::commit(const Commit& through)
{
    // A box left as the program filled it commits nothing, whatever value its text shows.
    if (const std::optional<std::string> text = qanTakeEditedText(edit_, textLimit_))
        through(*text);
}

LRESULT CALLBACK MorvaneNumberEditC::staticProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<MorvaneNumberEditC*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (self == nullptr || self->edit_ != edit)
        return DefWindowProcW(edit, message, wParam, lParam);
    const WNDPROC original = self->original_;
    switch (message) {
    case WM_GETDLGCODE:
        // Tab and Enter reach the box instead of the dialog manager.
        return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
        self->commit(self->commit_);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            self->commit(self->enter_);
        } else if (wParam == VK_TAB) {
            const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (HWND target = self->tabTarget_(backwards))
                SetFocus(target);
        }
        break;
    default:
        break;
    }
    return CallWindowProcW(original, edit, message, wParam, lParam);
}
