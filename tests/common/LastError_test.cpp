/*
 * Tests of the last-error store: the text of each code with and without a detail, the rule that
 * the first error stays until cleared, the 255-character limit on the detail with its
 * internal-error report, printing to standard output, and the exit that lastErrorExitIfSet takes
 * when an error is stored. The fixture clears the store before and after each test because it is
 * shared state, and a leftover error would hide every error a later test sets.
 */
#include "common/LastError.h"
#include "plastiq/util/LastErrorExit.h"

#include "support/InternalErrorRecorder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

class LastErrorTest : public testing::Test {
protected:
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }
};

struct TextCase {
    uint32_t code;
    const char* detail;
    bool expectedResult;
    const char* expectedText;
};

TEST_F(LastErrorTest, TextOfEveryCodeWithAndWithoutDetail)
{
    // Only code 0 makes lastErrorText return true. A non-empty detail follows " : ", and every
    // code past 12, up to the largest unsigned value, reads as undocumented.
    const TextCase cases[] = {
        {0, "", true, "No errors"},
        {1, "a.tri", false, "File corrupt : a.tri"},
        {2, "", false, "File of incorrect type"},
        {3, "x", false, "File not found : x"},
        {4, "", false, "File not readable"},
        {5, "", false, "File not writeable"},
        {6, "", false, "File write error"},
        {7, "", false, "File seek error"},
        {8, "", false, "OpenGL initialization error"},
        {9, "", false, "Cannot load incompatible model"},
        {10, "", false, "Out of memory"},
        {11, "", false, "Error"},
        {12, "", false, "Dimension of the image is not power of 2"},
        {13, "d", false, "Undocumented error : d"},
        {0xFFFFFFFFu, "", false, "Undocumented error"},
    };
    for (const TextCase& c : cases) {
        // The store is cleared in each pass because the first stored error would otherwise hide
        // every later case.
        lastErrorClear();
        lastErrorSet(static_cast<LastErrorCode>(c.code), c.detail);
        std::string text;
        EXPECT_EQ(lastErrorText(text), c.expectedResult) << "code " << c.code;
        EXPECT_EQ(text, c.expectedText) << "code " << c.code;
    }
}

TEST_F(LastErrorTest, FirstErrorWinsUntilCleared)
{
    lastErrorSet(LE_FILE_NOT_READABLE, "first");
    lastErrorSet(LE_FILE_CORRUPT, "second");
    // A bare code set while an error is stored is ignored too, as the check below shows.
    lastErrorSetCode(LE_ERROR);
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "first");

    lastErrorClear();
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
    EXPECT_EQ(detail, "");
    lastErrorSetCode(LE_OUT_OF_MEMORY);
    EXPECT_EQ(lastErrorGet(detail), LE_OUT_OF_MEMORY);
    EXPECT_EQ(detail, "");
}

TEST_F(LastErrorTest, CodeZeroIsNoErrorEvenWithADetail)
{
    lastErrorSet(LE_NONE, "ignored");
    std::string text;
    EXPECT_TRUE(lastErrorText(text));
    EXPECT_EQ(text, "No errors");
    // Code 0 leaves the store free for the next error; setting a bare code drops the detail.
    lastErrorSetCode(LE_FILE_TYPE);
    // Started non-empty so the check shows that lastErrorGet empties the detail when none was set.
    std::string detail = "?";
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_TYPE);
    EXPECT_EQ(detail, "");
    lastErrorClear();
    lastErrorSet(LE_FILE_TYPE, "p");
    EXPECT_FALSE(lastErrorText(text));
    EXPECT_EQ(text, "File of incorrect type : p");
}

TEST_F(LastErrorTest, DetailOfMoreThan255CharactersIsReportedAndCut)
{
    // Captures internal-error reports for the rest of this test.
    InternalErrorRecorder captured;
    // 255 characters is the longest detail that is kept whole and reports nothing.
    const std::string longest(255, 'a');
    lastErrorSet(LE_ERROR, longest);
    std::string detail;
    lastErrorGet(detail);
    EXPECT_EQ(detail, longest);
    EXPECT_TRUE(captured.reports().empty());

    lastErrorClear();
    // Four characters past the limit: the first 255 are kept, and exactly one report names the
    // overlong detail.
    lastErrorSet(LE_ERROR, std::string(255, 'b') + "cdef");
    EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
    EXPECT_EQ(detail, std::string(255, 'b'));
    EXPECT_TRUE(captured.sawExactly({internal_error_ids::lastErrorDetailTooLong}));
}

TEST_F(LastErrorTest, PrintWritesTheTextAndALineEnd)
{
    lastErrorSet(LE_FILE_NOT_FOUND, "qd.ctl");
    testing::internal::CaptureStdout();
    lastErrorPrint();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File not found : qd.ctl\n");
}

TEST_F(LastErrorTest, ExitIfSetReturnsWhenNothingIsSetAndExitsOtherwise)
{
    // With nothing stored this returns, so the test goes on to the exit check.
    lastErrorExitIfSet();
    // The child's standard output goes to its error stream, where the text can be matched.
    EXPECT_EXIT(
        {
            std::cout.rdbuf(std::cerr.rdbuf());
            lastErrorSet(LE_FILE_CORRUPT, "qd.ctl");
            lastErrorExitIfSet();
        },
        testing::ExitedWithCode(-1), "File corrupt : qd\\.ctl");
}

} // namespace
