/*
 * Checks the texts MvException builds: each message, with its data after " : ", becomes one line,
 * later messages come first, and trText prefixes each line with "mvtr: ". Also checks the internal
 * error's wording, that a user cancellation is caught as its own type but comes out of mvRethrow
 * as a plain MvException with the same text, and that a Windows error adds the system's text only
 * when the last error is set.
 */
#include "ravelfit/core/diagnostics/MvException.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(MvException, MessagesStackNewestFirstInBothTexts)
{
    const MvException withData("Unable to read from file", "C:\\p.txt");
    EXPECT_EQ(withData.text(), "Unable to read from file : C:\\p.txt");
    EXPECT_EQ(withData.trText(), "mvtr: Unable to read from file : C:\\p.txt");

    MvException stacked("A");
    stacked.addMessage("B", "x");
    // addMessage stacks on top: "B : x" goes above the first message "A".
    EXPECT_EQ(stacked.text(), "B : x\nA");
    EXPECT_EQ(stacked.trText(), "mvtr: B : x\nmvtr: A");

    MvException both("A", "a");
    both.addMessage("B", "b");
    EXPECT_EQ(both.text(), "B : b\nA : a");

    // Empty data still adds the separator, unlike a message given no data.
    MvException emptyData("A", "");
    EXPECT_EQ(emptyData.text(), "A : ");

    MvException empty;
    empty.addMessage("only");
    EXPECT_EQ(empty.text(), "only");
}

TEST(MvException, MessagesCanFollowDataThatIsNotUtf8)
{
    // The data bytes are not valid UTF-8, yet they stay byte for byte and later messages still
    // stack above them.
    MvException e("Unable to read from file", "bad\xff\xfe");
    e.addMessage("Loading");
    EXPECT_EQ(e.text(), "Loading\nUnable to read from file : bad\xff\xfe");
}

TEST(MvException, InternalErrorNamesSourceLineAndInfo)
{
    // Empty info and omitted info give the same text, with no " Info:" part.
    expectInternalError([] { mvThrowInternal("MvOut", 74, ""); }, MvCheckId{"MvOut", 74});
    expectInternalError([] { mvThrowInternal("MvOut", 74); }, MvCheckId{"MvOut", 74});
    try {
        mvThrowInternal("MvFileSystem", 272, "a.txt");
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Internal program error : MvFileSystem: 272 Info: a.txt");
    }
}

TEST(MvException, UserCancelIsCaughtFirstAndLosesItsTypeOnRethrow)
{
    bool caughtAsCancel = false;
    try {
        throw MvExceptionUserCancel();
    } catch (const MvExceptionUserCancel& e) {
        caughtAsCancel = e.text() == "User cancellation";
    } catch (const MvException&) {
    }
    EXPECT_TRUE(caughtAsCancel);

    try {
        try {
            throw MvExceptionUserCancel();
        } catch (const MvException& e) {
            // After mvRethrow the cancel handler must not match; the text survives.
            mvRethrow(e);
        }
    } catch (const MvExceptionUserCancel&) {
        ADD_FAILURE() << "rethrown exception is still a cancel";
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "User cancellation");
    }
}

TEST(MvException, WindowsErrorAddsTheSystemText)
{
    // With no last error set, no system line follows the message.
    SetLastError(0);
    try {
        mvThrowWindowsError("Unable to delete file", "x");
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to delete file : x");
    }

    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
        mvThrowWindowsError("Unable to delete file", "x");
    } catch (const MvException& e) {
        const std::string prefix = "Unable to delete file : x\nWindows has reported an error : ";
        // The system's wording is not fixed here, so only the prefix and that some text follows it
        // are checked.
        ASSERT_EQ(e.text().compare(0, prefix.size(), prefix), 0) << e.text();
        EXPECT_GT(e.text().size(), prefix.size());
    }
}
