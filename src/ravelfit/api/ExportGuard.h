#pragma once
// No exception ever leaves an export: each export body runs inside this guard, which turns
// whatever escapes into the export's return code.

#include <cstdint>

// The codes of one export for each kind of failure that escapes its body.
struct ExportFailureCodes {
    int32_t userCancel;   // MvExceptionUserCancel
    int32_t libraryError; // any other MvException; its translation-marked text is logged
    int32_t outOfMemory;  // std::bad_alloc
    int32_t otherError;   // another standard exception (its description is logged), or anything else
};

// Runs `body` (returning the export's code) and maps what it throws through `codes`.
template <class Body>
int32_t runExport(const ExportFailureCodes& codes, Body&& body) noexcept;

// The code for the exception being handled, after logging its text as the exports do; called
// only inside a catch block.
int32_t exportFailureCode(const ExportFailureCodes& codes) noexcept;

template <class Body>
int32_t runExport(const ExportFailureCodes& codes, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return exportFailureCode(codes);
    }
}
