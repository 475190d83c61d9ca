#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"

#include <string>

// The library's only exception: a stack of messages, newest first, one per line. Each message
// is kept twice: plain, and marked for translation with the "mvtr: " prefix.
class MvException {
public:
    MvException() = default;
    MvException(const std::string& message, const std::string& data);
    explicit MvException(const std::string& message);
    virtual ~MvException() = default;
    MvException(const MvException&) = default;
    MvException& operator=(const MvException&) = default;

    // Puts "message : data" (or the message alone) in front of the existing messages.
    void addMessage(const std::string& message, const std::string& data);
    void addMessage(const std::string& message);

    const std::string& text() const { return text_; }
    const std::string& trText() const { return trText_; }

private:
    std::string trText_;
    std::string text_;
};

// Thrown when a cancel check asks to stop; the exports report it as a cancelled fit.
struct MvExceptionUserCancel : public MvException {
    MvExceptionUserCancel() : MvException("User cancellation") {}
};

[[noreturn]] void mvThrow(const std::string& message, const std::string& data);
[[noreturn]] void mvThrow(const std::string& message);

// The internal-error report of index checks, size checks and impossible states:
// "Internal program error" with "source: line" (and " Info: info") as data.
[[noreturn]] void mvThrowInternal(const char* source, int line, const std::string& info);
// The same where a check has no info to add: the data is "source: line" alone.
[[noreturn]] void mvThrowInternal(const char* source, int line);
[[noreturn]] inline void mvThrowInternal(const MvCheckId& at, const std::string& info = std::string())
{
    mvThrowInternal(at.source, at.line, info);
}
inline void mvCheckInternal(bool holds, const MvCheckId& at, const std::string& info = std::string())
{
    if (!holds)
        mvThrowInternal(at, info);
}

// For failed Windows calls: adds the system's text for the thread's last error code.
[[noreturn]] void mvThrowWindowsError(const std::string& message, const std::string& data);

// Throws a copy of e as a plain MvException (a caught user cancel loses its subclass).
[[noreturn]] void mvRethrow(const MvException& e);
