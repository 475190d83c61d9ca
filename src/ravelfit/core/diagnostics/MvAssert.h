#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"

#include <string>

// The assertion handler: prints "<product>: ASSERT violation in <source> line <n>" to standard
// output, appends it with a time stamp to "MorvaneAssertLog.txt" in the current directory and
// throws it as an MvException, so a violated check ends the operation, not the process.
[[noreturn]] void mvAssertFailed(const char* source, int line);
[[noreturn]] inline void mvAssertFailed(const MvCheckId& at)
{
    mvAssertFailed(at.source, at.line);
}
inline void mvAssert(bool holds, const MvCheckId& at)
{
    if (!holds)
        mvAssertFailed(at);
}

// Local time as "%y%m%d_%H%M%S".
std::string mvTimeStamp();

// Replaces the product text that starts every assertion message ("Morvane 3" by default).
void mvSetProductName(const char* name);

// Appends text to a process-wide note kept beside the product text. The note is only
// collected: it never reaches an assertion message, the console or the assertion log.
void mvAppendAssertNote(const std::string& text);
