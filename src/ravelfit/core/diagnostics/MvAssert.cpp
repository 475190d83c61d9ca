#include "ravelfit/core/diagnostics/MvAssert.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/text/MvText.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {

std::string& productText()
{
    static std::string text = "Morvane 3";
    return text;
}

// Any thread may append, so the note has a lock of its own.
struct AssertNote {
    std::mutex mutex;
    std::string text;
};

AssertNote& assertNote()
{
    static AssertNote note;
    return note;
}

const char* const assertLogName = "MorvaneAssertLog.txt";

} // namespace

std::string mvTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%y%m%d_%H%M%S", &local);
    return std::string(buffer, length);
}

void mvSetProductName(const char* name)
{
    productText() = name;
}

void mvAppendAssertNote(const std::string& text)
{
    AssertNote& note = assertNote();
    std::lock_guard<std::mutex> lock(note.mutex);
    note.text += text;
}

void mvAssertFailed(const char* source, int line)
{
    const std::string message = productText() + ": ASSERT violation in " + source + " line " + mvToString(line);

    std::cout << std::endl << message;

    // Opened and closed per failure, so concurrent failures each append their own line and a
    // log that cannot be written never hides the failure itself.
    std::ofstream log(assertLogName, std::ios::out | std::ios::app);
    if (log) {
        log << mvTimeStamp() << ": " << message << '\n';
        log.flush();
    }
    log.close();

    throw MvException(message);
}
