/*
 * Holds the box text of each report given to the presenter it installs while it lives; its
 * destructor removes that presenter again.
 */
#pragma once
// Replaces the internal-error report for one test: every report is recorded and the
// program continues, as after the user's OK.

#include "common/InternalError.h"

#include <string>
#include <vector>

class InternalErrorRecorder {
public:
    InternalErrorRecorder()
    {
        // The presenter captures this, which is why copying is deleted; the recorder must stay
        // alive while it is installed.
        internalErrorSetPresenter([this](const InternalErrorReport& report) {
            reports_.push_back(report.boxText);
            return InternalErrorChoice::Continue;
        });
    }
    ~InternalErrorRecorder() { internalErrorSetPresenter(nullptr); }
    InternalErrorRecorder(const InternalErrorRecorder&) = delete;
    InternalErrorRecorder& operator=(const InternalErrorRecorder&) = delete;

    size_t count() const { return reports_.size(); }
    bool reported(const InternalErrorId& id) const
    {
        // Searches for the place as it stands on its own line in the box text: {"util/matrix", 99}
        // looks for "\nutil/matrix : 99\n".
        const std::string location = "\n" + std::string(id.source) + " : " + std::to_string(id.line) + "\n";
        for (const std::string& text : reports_)
            if (text.find(location) != std::string::npos)
                return true;
        return false;
    }
    void clear() { reports_.clear(); }

private:
    std::vector<std::string> reports_;
};
