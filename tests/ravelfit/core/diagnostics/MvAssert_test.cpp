/*
 * Tests the assertion path: a failed check prints its message to standard output, appends a line
 * stamped with the time to a log file in the working folder, and throws an MvException with the
 * same text. A log that cannot be opened still leaves the print and the throw, a note from
 * mvAppendAssertNote reaches neither, and the product name set by mvSetProductName starts each
 * message.
 */
#include "ravelfit/core/diagnostics/MvAssert.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <windows.h>

namespace {

// Each test removes this file first, so the lines it reads are its own alone.
const char* const logName = "MorvaneAssertLog.txt";

// A missing log gives an empty list, since the stream fails on its first read.
std::vector<std::string> logLines()
{
    std::ifstream log(logName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(MvAssert, PrintsAppendsStampedLinesAndThrows)
{
    std::remove(logName);
    expectAssertion([] { mvAssertFailed("QutGeom", 65); }, MvCheckId{"QutGeom", 65});
    expectAssertion([] { mvAssert(false, mvid::polylineEmpty); }, mvid::polylineEmpty);
    // A true condition must add nothing: the log below holds exactly the two failures.
    mvAssert(true, mvid::polylineEmpty);

    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::regex stamped(R"(\d{6}_\d{6}: Morvane 3: ASSERT violation in QutGeom line 65)");
    EXPECT_TRUE(std::regex_match(lines[0], stamped)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], stamped)) << lines[1];
    EXPECT_EQ(mvTimeStamp().size(), 13u);
}

TEST(MvAssert, UnwritableLogStillPrintsAndThrows)
{
    std::remove(logName);
    // A folder under the log's name keeps the log from being opened as a file.
    ASSERT_TRUE(CreateDirectoryA(logName, nullptr));
    expectAssertion([] { mvAssertFailed(mvid::homogeneousZeroW); }, mvid::homogeneousZeroW);
    RemoveDirectoryA(logName);
}

TEST(MvAssert, AppendedNoteReachesNoOutput)
{
    std::remove(logName);
    mvAppendAssertNote("note that must stay unseen");
    expectAssertion([] { mvAssertFailed("QutGeom", 65); }, MvCheckId{"QutGeom", 65});
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("unseen"), std::string::npos) << lines[0];
}

TEST(MvAssert, ProductTextStartsTheMessage)
{
    // With an empty name the message starts at the colon; the name is set back so later tests
    // match assertionText.
    mvSetProductName("");
    CoutCapture console;
    try {
        mvAssertFailed("F", 221);
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), ": ASSERT violation in F line 221");
    }
    mvSetProductName("Morvane 3");
}
