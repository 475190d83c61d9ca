#pragma once
// The program's internal-error report: a violated internal check shows the program
// name, the place of the check, the system and a log, and offers to continue (the
// call returns) or to stop (the process ends with exit code -1).

#include "plastiq/util/InternalErrorIds.h"

#include <functional>
#include <string>

void internalError(const char* sourcePath, int line);

inline void internalError(const InternalErrorId& id)
{
    internalError(id.source, id.line);
}

// Reports `id` when `condition` is false; returns `condition`, so a check reads
// `if (!internalCheck(n > 0, id)) return false;` where the caller must not go on.
inline bool internalCheck(bool condition, const InternalErrorId& id)
{
    if (!condition)
        internalError(id);
    return condition;
}

void internalErrorSetProgramName(const char* name);
void internalErrorAppendLog(const std::string& text);

// What a report shows: the box's caption and text and the pre-filled mail link, and the
// place of the check it came from.
struct InternalErrorReport {
    InternalErrorId id{};
    std::string caption;
    std::string boxText;
    std::string mailLink;
};

enum class InternalErrorChoice { Continue, Stop };

// Shows a report and returns the user's choice. The default shows a message box and
// opens the mail link; tests install their own and restore the default with nullptr.
using InternalErrorPresenter = std::function<InternalErrorChoice(const InternalErrorReport&)>;
void internalErrorSetPresenter(InternalErrorPresenter presenter);
