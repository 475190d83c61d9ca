/*
 * Turns internal-error reports in tests into test failures or recorded reports. A global
 * environment installs a failing presenter before any test; a recorder swaps in a presenter that
 * stores reports and, on destruction, puts the failing one back rather than any earlier presenter,
 * so nested recorders stop recording when the inner one ends.
 */
#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

InternalErrorChoice failTest(const InternalErrorReport& report)
{
    // Continue lets the program carry on past the report instead of waiting.
    ADD_FAILURE() << "unexpected internal error " << report.id.source << " : " << report.id.line << "\n"
                  << report.boxText;
    return InternalErrorChoice::Continue;
}

// Installed before the first test, so even a report from a test's fixture set-up fails it.
class FailOnInternalError : public ::testing::Environment {
public:
    void SetUp() override { internalErrorSetPresenter(failTest); }
};

// gtest takes ownership of the environment; registration runs during static initialisation.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FailOnInternalError);

bool sameInternalErrorId(const InternalErrorId& a, const InternalErrorId& b)
{
    // A null source never matches, even against another null.
    return a.line == b.line && a.source != nullptr && b.source != nullptr && std::strcmp(a.source, b.source) == 0;
}

} // namespace

InternalErrorRecorder::InternalErrorRecorder()
{
    // The lambda captures this, so the recorder must outlive every report in its scope; copying is
    // deleted for that reason.
    internalErrorSetPresenter([this](const InternalErrorReport& report) {
        reports_.push_back(report);
        return InternalErrorChoice::Continue;
    });
}

InternalErrorRecorder::~InternalErrorRecorder()
{
    internalErrorSetPresenter(failTest);
}

bool InternalErrorRecorder::saw(const InternalErrorId& id) const
{
    for (const InternalErrorReport& report : reports_)
        if (sameInternalErrorId(report.id, id))
            return true;
    return false;
}

bool InternalErrorRecorder::sawExactly(const std::vector<InternalErrorId>& ids) const
{
    // Counts must match and each id must be among the reports; order does not matter.
    if (reports_.size() != ids.size())
        return false;
    for (const InternalErrorId& id : ids)
        if (!saw(id))
            return false;
    return true;
}

bool reportsExactly(const InternalCheckCase& check)
{
    // A recorder of its own, so reports of earlier rows never count.
    InternalErrorRecorder recorder;
    check.run();
    return recorder.sawExactly(check.reported);
}
