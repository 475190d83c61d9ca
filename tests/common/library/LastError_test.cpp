// The library's build of the last-error store.
#include "common/LastError.h"
#include "ravelfit/core/diagnostics/LastErrorPrint.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryLastErrorTest, IsSetPrintIfSetAndTheThrowingLengthCheck)
{
    lastErrorClear();
    EXPECT_FALSE(lastErrorIsSet());
    testing::internal::CaptureStdout();
    lastErrorPrintIfSet();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Too long a detail: the handler throws after the code is set, the detail stays as it was.
    testing::internal::CaptureStdout();
    try {
        lastErrorSet(LE_FILE_WRITE, std::string(256, 'x'));
        ADD_FAILURE() << "no exception";
    } catch (const MvException& e) {
        EXPECT_NE(e.text().find("ASSERT violation in lastError line 65"), std::string::npos) << e.text();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(lastErrorIsSet());
    std::string detail = "unchanged?";
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_WRITE);
    EXPECT_EQ(detail, "");

    testing::internal::CaptureStdout();
    lastErrorPrintIfSet();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File write error\n");
    lastErrorClear();
}

} // namespace
