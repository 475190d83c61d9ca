#pragma once
// Internal errors in the program's tests. A test executable that links this support fails
// the running test on every internal-error report that no recorder expects, and the program
// goes on, so no report's message box ever waits under the test runner. Inside a recorder's
// scope the reports are kept for the test to check by their ids.

#include "plastiq/util/InternalError.h"

#include <functional>
#include <vector>

class InternalErrorRecorder {
public:
    InternalErrorRecorder();
    // Unexpected reports fail the test again, also after a failed assertion left the scope.
    ~InternalErrorRecorder();
    InternalErrorRecorder(const InternalErrorRecorder&) = delete;
    InternalErrorRecorder& operator=(const InternalErrorRecorder&) = delete;

    bool saw(const InternalErrorId& id) const;
    // Each of `ids` was reported, and nothing else.
    bool sawExactly(const std::vector<InternalErrorId>& ids) const;
    size_t count() const { return reports_.size(); }
    const std::vector<InternalErrorReport>& reports() const { return reports_; }
    void clear() { reports_.clear(); }

private:
    std::vector<InternalErrorReport> reports_;
};

// A call and the internal errors it must report: a row of a table of argument checks.
struct InternalCheckCase {
    const char* call;
    std::function<void()> run;
    std::vector<InternalErrorId> reported;
};

// Runs the call under a recorder of its own; true when exactly its errors were reported.
bool reportsExactly(const InternalCheckCase& check);
