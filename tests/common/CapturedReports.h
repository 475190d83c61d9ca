#pragma once
// Replaces the internal-error report's message box for one test: every report is kept
// and answered with "continue", and the default comes back at the end of the scope.

#include "common/InternalError.h"

#include <vector>

class CapturedReports {
public:
    CapturedReports()
    {
        internalErrorSetPresenter([this](const InternalErrorReport& report) {
            reports.push_back(report);
            return InternalErrorChoice::Continue;
        });
    }
    ~CapturedReports() { internalErrorSetPresenter(nullptr); }
    CapturedReports(const CapturedReports&) = delete;
    CapturedReports& operator=(const CapturedReports&) = delete;

    // Whether exactly one report came, for the check at `source` line `line`.
    bool onlyReportIs(const char* source, int line) const
    {
        const std::string location = std::string(source) + " : " + std::to_string(line) + "\n";
        return reports.size() == 1 && reports[0].boxText.find(location) != std::string::npos;
    }

    std::vector<InternalErrorReport> reports;
};
