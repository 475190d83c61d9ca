/*
 * Sends message boxes either to a presenter held in a mutex-guarded, process-wide slot or to
 * MessageBoxA and MessageBoxW. Each box takes a copy of the presenter under the lock and runs it
 * after the lock is released, so a presenter may show boxes or install another presenter.
 */
#include "plastiq/util/QutMessageBox.h"

#include <mutex>
#include <utility>

namespace {

struct PresenterSlot {
    std::mutex lock;
    QutMessageBoxPresenter presenter;
};

PresenterSlot& slot()
{
    // A function-local static, so the slot is built on its first use.
    static PresenterSlot instance;
    return instance;
}

// A copy, so that a presenter may replace itself while it runs.
QutMessageBoxPresenter currentPresenter()
{
    std::lock_guard<std::mutex> guard(slot().lock);
    return slot().presenter;
}

std::wstring widen(const char* text)
{
    if (text == nullptr)
        return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length includes the terminator, so a value of 1 means an empty text; the terminator
    // written by the second call is cut off by the resize.
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

} // namespace

int qutMessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    if (const QutMessageBoxPresenter presenter = currentPresenter())
        return presenter({owner, widen(text), widen(caption), type});
    return MessageBoxA(owner, text, caption, type);
}

int qutMessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (const QutMessageBoxPresenter presenter = currentPresenter())
        return presenter({owner, text != nullptr ? text : L"", caption != nullptr ? caption : L"", type});
    return MessageBoxW(owner, text, caption, type);
}

void qutSetMessageBoxPresenter(QutMessageBoxPresenter presenter)
{
    std::lock_guard<std::mutex> guard(slot().lock);
    slot().presenter = std::move(presenter);
}
