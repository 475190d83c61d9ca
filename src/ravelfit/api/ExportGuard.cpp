#include "ravelfit/api/ExportGuard.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <exception>
#include <new>

namespace {

// Logging may fail itself (out of memory, a broken log file): the code is returned all the same.
void logFailure(const std::string& text) noexcept
{
    try {
        mvout << mvResetIndent << mvNewline << text;
    } catch (...) {
    }
}

} // namespace

int32_t exportFailureCode(const ExportFailureCodes& codes) noexcept
{
    try {
        throw;
    } catch (const MvExceptionUserCancel&) {
        return codes.userCancel;
    } catch (const MvException& e) {
        logFailure(e.trText());
        return codes.libraryError;
    } catch (const std::bad_alloc&) {
        return codes.outOfMemory;
    } catch (const std::exception& e) {
        logFailure(e.what());
        return codes.otherError;
    } catch (...) {
        return codes.otherError;
    }
}
