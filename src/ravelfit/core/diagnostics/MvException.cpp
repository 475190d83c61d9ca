/*
 * Builds and throws MvException, a stack of messages where each addMessage puts a new line in
 * front of both the plain and the translated text, so the outermost context reads first. The throw
 * helpers wrap a message with data, an internal "source: line" location, or the thread's Windows
 * error code turned into system text. mvRethrow throws a plain copy.
 */
#include "ravelfit/core/diagnostics/MvException.h"

#include "platform/win/ScopedLocalMemory.h"
#include "ravelfit/core/text/MvText.h"

#include <windows.h>

namespace {

// Emptiness decides the separator, not a code-point count: a data text that is not valid
// UTF-8 (a caller's raw path) must not turn into a decoding failure when more is added.
void prependLine(std::string& texts, std::string line)
{
    // The first message stays alone with no line break; a later one goes in front: texts "b" and
    // line "a" give "a\nb".
    if (!texts.empty()) {
        line += '\n';
        line += texts;
    }
    texts.swap(line);
}

} // namespace

MvException::MvException(const std::string& message, const std::string& data)
{
    addMessage(message, data);
}

MvException::MvException(const std::string& message)
{
    addMessage(message);
}

void MvException::addMessage(const std::string& message, const std::string& data)
{
    // Only the message passes through mvTr; the data is appended unchanged to both texts.
    prependLine(trText_, mvTr(message) + " : " + data);
    prependLine(text_, message + " : " + data);
}

void MvException::addMessage(const std::string& message)
{
    prependLine(trText_, mvTr(message));
    prependLine(text_, message);
}

void mvThrow(const std::string& message, const std::string& data)
{
    throw MvException(message, data);
}

void mvThrow(const std::string& message)
{
    throw MvException(message);
}

namespace {

std::string internalWhere(const char* source, int line)
{
    return std::string(source) + ": " + mvToString(line);
}

} // namespace

void mvThrowInternal(const char* source, int line, const std::string& info)
{
    // With no info, the two-argument form throws instead, so " Info: " is never followed by
    // nothing.
    if (info.empty())
        mvThrowInternal(source, line);
    throw MvException("Internal program error", internalWhere(source, line) + " Info: " + info);
}

void mvThrowInternal(const char* source, int line)
{
    throw MvException("Internal program error", internalWhere(source, line));
}

namespace {

std::string systemErrorText(DWORD code)
{
    wchar_t* allocated = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
    const ScopedLocalMemory<wchar_t> buffer(allocated);
    // When the system has no text for the code, the result is empty and the message reads "Windows
    // has reported an error : ".
    if (length == 0 || !buffer)
        return std::string();
    return mvWideToUtf8(std::wstring(buffer.get(), length));
}

} // namespace

void mvThrowWindowsError(const std::string& message, const std::string& data)
{
    // Read before any message is built, since later calls may overwrite the thread's last error
    // code.
    const DWORD code = GetLastError();
    if (code == 0)
        throw MvException(message, data);
    // The system text is added first and the caller's message is prepended after it. The caller's
    // message therefore heads the text, with the Windows detail on the next line.
    MvException e;
    e.addMessage("Windows has reported an error", systemErrorText(code));
    e.addMessage(message, data);
    mvRethrow(e);
}

void mvRethrow(const MvException& e)
{
    throw MvException(e);
}
