/*
 * Checks runExport, which runs an export's body and returns the body's result, or, when something
 * escapes, the failure code that the ExportFailureCodes give for that kind of exception. User
 * cancel, MvException, out of memory, std::exception and anything else are each checked, and so is
 * what reaches the diagnostic output for each.
 */
#include "ravelfit/api/ExportGuard.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// With these codes, user cancel gives -7, out of memory gives -8, and the other exceptions give
// -5.
constexpr ExportFailureCodes kFitCodes{-7, -5, -8, -5};

struct GuardCase {
    const char* what;
    std::function<int32_t()> body;
    int32_t code;
    const char* logged; // in the diagnostic output, or null for nothing
};

TEST(ExportGuard, TurnsWhateverEscapesIntoTheExportsCode)
{
    const GuardCase cases[] = {
        {"a result", [] { return int32_t(-3); }, -3, nullptr},
        {"user cancel", []() -> int32_t { throw MvExceptionUserCancel(); }, -7, nullptr},
        {"library exception", []() -> int32_t { throw MvException("Unable to read file", "qd.tri"); }, -5,
         "mvtr: Unable to read file : qd.tri"},
        {"out of memory", []() -> int32_t { throw std::bad_alloc(); }, -8, nullptr},
        {"standard exception", []() -> int32_t { throw std::runtime_error("vector too long"); }, -5, "vector too long"},
        {"anything else", []() -> int32_t { throw 42; }, -5, nullptr},
    };
    for (const GuardCase& c : cases) {
        // Sends the diagnostic output to the console, so the stdout capture sees what runExport
        // logs.
        mvout.logToConsole(true);
        ::testing::internal::CaptureStdout();
        const int32_t code = runExport(kFitCodes, c.body);
        // Flushes before reading the capture, so buffered diagnostics are counted.
        mvout.flush();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << c.what;
        if (c.logged != nullptr)
            EXPECT_NE(printed.find(c.logged), std::string::npos) << c.what << ": " << printed;
        else
            EXPECT_EQ(printed.find_first_not_of(" \r\n"), std::string::npos) << c.what << ": " << printed;
    }
}

TEST(ExportGuard, KeepsTheCodesOfEachExportApart)
{
    // Different codes from kFitCodes, which shows that each call uses the codes it is given.
    const ExportFailureCodes initialiseCodes{-3, -3, -2, -3};
    EXPECT_EQ(runExport(initialiseCodes, []() -> int32_t { throw std::bad_alloc(); }), -2);
    EXPECT_EQ(runExport(initialiseCodes, []() -> int32_t { throw MvExceptionUserCancel(); }), -3);
}

} // namespace
