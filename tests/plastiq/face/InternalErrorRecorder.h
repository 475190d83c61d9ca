#pragma once
// Internal errors in face tests: outside a recorder every report fails the running test (and
// the program continues, so no message box ever waits under the test runner); inside one the
// reports are collected for the test to check.

#include "common/InternalErrorIds.h"

#include <functional>
#include <string>
#include <vector>

class InternalErrorRecorder {
public:
    InternalErrorRecorder();
    ~InternalErrorRecorder();
    InternalErrorRecorder(const InternalErrorRecorder&) = delete;
    InternalErrorRecorder& operator=(const InternalErrorRecorder&) = delete;

    bool saw(const InternalErrorId& id) const;
    // Each of `ids` was reported, and nothing else.
    bool sawExactly(const std::vector<InternalErrorId>& ids) const;
    size_t count() const { return reports_.size(); }

private:
    std::vector<std::string> reports_;
};

// A call and the internal errors it must report: a row of a table of argument checks.
struct InternalCheckCase {
    const char* call;
    std::function<void()> run;
    std::vector<InternalErrorId> reported;
};

// Runs the call under a recorder of its own; true when exactly its errors were reported.
bool reportsExactly(const InternalCheckCase& check);
