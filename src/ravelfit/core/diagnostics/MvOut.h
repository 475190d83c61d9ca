#pragma once

#include "ravelfit/core/files/MvFileStream.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

// Indentation manipulators of the diagnostic output. Written through mvout they change its
// depth (push, pop) or end a line and indent the next one (newline) or both (reset); applied to
// a plain stream they act on mvout's depth and that one stream.
std::ostream& mvPush(std::ostream& out);
std::ostream& mvPop(std::ostream& out);
std::ostream& mvNewline(std::ostream& out);
std::ostream& mvResetIndent(std::ostream& out);

// The library's one indented diagnostic output: a console sink (standard output unless switched
// off) and an optional log file, both written with 9 significant digits. Several threads may
// write at once: each thread's text is collected per line and a finished line reaches the sinks
// in one piece, so lines of different threads never mix. An unfinished line goes out when its
// thread ends it or flushes, or at flush(): a thread that waited for workers writing marks
// flushes once they are done to show the marks after its own unfinished text.
class MvOut {
public:
    using Manipulator = std::ostream& (*)(std::ostream&);

    MvOut();
    ~MvOut();
    MvOut(const MvOut&) = delete;
    MvOut& operator=(const MvOut&) = delete;

    MvOut& operator<<(const char* text);
    MvOut& operator<<(const std::string& text);
    MvOut& operator<<(int value);
    MvOut& operator<<(unsigned value);
    MvOut& operator<<(float value);
    MvOut& operator<<(double value);
    MvOut& operator<<(Manipulator manipulator);

    // Closes an open log and opens path (UTF-8) truncated; throws "Unable to open log file".
    void setLogFile(const std::string& path);
    void logToConsole(bool on);

    void flush();
    bool enabled() const;
    void push();
    void pop();
    void reset();
    std::uint32_t depth() const;

private:
    // Text of one thread not yet handed to the sinks, formatted for each sink.
    struct Pending {
        std::string console;
        std::string log;
    };

    template <class T>
    MvOut& write(const T& value);
    bool active() const { return console_ != nullptr || log_.is_open(); }
    Pending& pendingOfThisThread();
    void forgetIfDone();
    void applyToSinks(Pending& pending, Manipulator manipulator);
    void endLine(Pending& pending);
    void emit(Pending& pending, bool wholeText, bool flushSinks);
    void emitAll();

    mutable std::mutex mutex_;
    std::uint32_t depth_ = 0;
    MvOfstream log_;
    std::ostream* console_;
    std::map<std::thread::id, Pending> pending_;
};

extern MvOut mvout;
