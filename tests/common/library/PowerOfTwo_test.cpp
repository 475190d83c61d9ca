// The library's build of the power-of-two and path helpers: its checks throw.
#include "common/FilePaths.h"
#include "common/PowerOfTwo.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

namespace {

// Stdout is captured around the throwing call so whatever the failed check writes stays out of the
// run's output. 1023 rounds up to 10, and only the last dot starts the extension, so the base
// keeps "b.c".
TEST(LibraryPowerOfTwoTest, LogOfZeroThrowsAtItsOwnLine)
{
    testing::internal::CaptureStdout();
    try {
        qutLog2Floor(0);
        ADD_FAILURE() << "no exception";
    } catch (const MvException& e) {
        EXPECT_NE(e.text().find("ASSERT violation in algs line 31"), std::string::npos) << e.text();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(qutLog2Ceil(1023), 10);
    std::string dir, base, ext;
    EXPECT_TRUE(qutSplitPath("C:/a/b.c.txt", dir, base, ext));
    EXPECT_EQ(base, "b.c");
}

} // namespace
