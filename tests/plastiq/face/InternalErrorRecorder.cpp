/*
 * Routes internal-error reports. A global test environment makes every report fail the running
 * test. A recorder swaps in a collecting presenter for its lifetime, and on destruction restores
 * the failing one rather than whichever presenter was set before.
 */
#include "InternalErrorRecorder.h"

#include "common/InternalError.h"

#include <gtest/gtest.h>

namespace {

InternalErrorChoice failTest(const InternalErrorReport& report)
{
    ADD_FAILURE() << "unexpected internal error:\n" << report.boxText;
    return InternalErrorChoice::Continue;
}

class FailOnInternalError : public ::testing::Environment {
public:
    void SetUp() override { internalErrorSetPresenter(failTest); }
};

// Registered during static initialisation, so SetUp installs failTest before any test runs; the
// framework takes ownership of the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FailOnInternalError);

} // namespace

InternalErrorRecorder::InternalErrorRecorder()
{
    internalErrorSetPresenter([this](const InternalErrorReport& report) {
        reports_.push_back(report.boxText);
        return InternalErrorChoice::Continue;
    });
}

InternalErrorRecorder::~InternalErrorRecorder()
{
    // Reinstalls failTest, so reports after the recorder's scope fail the test again.
    internalErrorSetPresenter(failTest);
}

bool InternalErrorRecorder::saw(const InternalErrorId& id) const
{
    // A report matches when its box text holds "source : line" and a line end, for example
    // "Face.cpp : 42\n".
    const std::string place = std::string(id.source) + " : " + std::to_string(id.line) + "\n";
    for (const std::string& report : reports_)
        if (report.find(place) != std::string::npos)
            return true;
    return false;
}

bool InternalErrorRecorder::sawExactly(const std::vector<InternalErrorId>& ids) const
{
    // Counts must agree first, so an extra report of any kind fails the check.
    if (reports_.size() != ids.size())
        return false;
    for (const InternalErrorId& id : ids)
        if (!saw(id))
            return false;
    return true;
}

bool reportsExactly(const InternalCheckCase& check)
{
    InternalErrorRecorder recorder;
    check.run();
    return recorder.sawExactly(check.reported);
}
