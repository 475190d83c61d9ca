/*
 * Converts between narrow and wide text in two Win32 calls: the first measures the result and the
 * second writes it into a buffer of exactly that size.
 */
#include "plastiq/util/QutStrings.h"

#include <windows.h>

std::wstring qutToWide(const std::string& narrow)
{
    if (narrow.empty())
        return {};
    // With an explicit size, no terminator is counted, so the result needs no trimming and
    // embedded zero characters are kept.
    const int length =
        MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), length);
    return wide;
}

std::string qutToNarrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

int qutLoadStringResource(HINSTANCE__* module, unsigned id, std::wstring& out)
{
    // LoadStringW cuts the text to fit the buffer, leaving at most 1022 characters and a
    // terminator; a missing resource gives 0, and out stays empty.
    constexpr int kBufferChars = 1023;
    wchar_t buffer[kBufferChars] = {};
    out.clear();
    const int length = LoadStringW(module, id, buffer, kBufferChars);
    if (length > 0)
        out.assign(buffer, static_cast<size_t>(length));
    return static_cast<int>(out.size());
}
