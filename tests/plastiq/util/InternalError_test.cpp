/*
 * Tests the internal-error report: the caption and box text built from the program name, place,
 * system text and appended log, and the mail link whose subject and body are percent-encoded. It
 * also checks that internalCheck reports only on a false condition, that a report with no recorder
 * installed fails the test, and that the Stop choice ends the process. A recorder catches each
 * report so no box appears.
 */
#include "plastiq/util/InternalError.h"

#include "plastiq/util/OsVersionText.h"

#include "support/InternalErrorRecorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cctype>

namespace {

int hexValue(char c)
{
    // Only digits and uppercase A to F are expected; any other character gives a meaningless
    // value.
    return (c >= '0' && c <= '9') ? c - '0' : c - 'A' + 10;
}

// Undoes the link's percent-encoding; fails the test on any byte a mail link must not
// carry unescaped.
std::string decodeLinkPart(const std::string& encoded)
{
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            // An escape needs two more characters after the percent sign, at i + 1 and i + 2.
            EXPECT_LE(i + 2, encoded.size() - 1) << "cut escape in " << encoded;
            decoded += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
            i += 2;
            continue;
        }
        // Only letters, digits and the four marks - . _ ~ may stand unescaped; anything else, such
        // as the log's & and @, has to arrive as an escape.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string("-._~").find(c) != std::string::npos)
            << "unescaped '" << c << "' in " << encoded;
        decoded += c;
    }
    return decoded;
}

TEST(InternalErrorTest, ReportShowsPlaceSystemAndLogAndBuildsAnEscapedMailLink)
{
    InternalErrorRecorder captured;
    // With an empty program name the caption starts with the separator alone.
    internalErrorSetProgramName("");
    internalError("util/image", 7);
    ASSERT_EQ(captured.reports().size(), 1u);
    EXPECT_EQ(captured.reports()[0].caption, " - Internal Error");

    internalErrorSetProgramName("Morvane Plastiq");
    // The log holds & and @ so that the link's escaping is put to the test: left unescaped they
    // would add a field or an address.
    internalErrorAppendLog("GL: llvmpipe&cc=x@y\n");
    internalError("C:\\src\\face view.cpp", 1234);
    ASSERT_EQ(captured.reports().size(), 2u);
    const InternalErrorReport& report = captured.reports()[1];
    const std::string os = osVersionText();
    const std::string location = "C:\\src\\face view.cpp : 1234\n";

    EXPECT_EQ(report.caption, "Morvane Plastiq - Internal Error");
    EXPECT_EQ(report.boxText, "An error report has been generated and should be\nsent by email to Orrintal.\n"
                              "Please choose 'send' once the email appears.\n\nMorvane Plastiq\n" +
                                  location + os + "GL: llvmpipe&cc=x@y\n" +
                                  "\n'OK'\t - continue the program\n"
                                  "'Cancel'\t - stop the program and lose your work\n\n");

    const std::string& link = report.mailLink;
    const std::string subjectMark = "?subject=";
    const std::string bodyMark = "&body=";
    const std::size_t subjectAt = link.find(subjectMark);
    const std::size_t bodyAt = link.find(bodyMark);
    ASSERT_NE(subjectAt, std::string::npos);
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_NE(link.find('@'), std::string::npos);
    // Any & after the body mark would start a new field, so the log's own & must be escaped.
    EXPECT_EQ(link.find('&', bodyAt + 1), std::string::npos) << "the log must not add fields";
    const std::size_t subjectStart = subjectAt + subjectMark.size();
    EXPECT_EQ(decodeLinkPart(link.substr(subjectStart, bodyAt - subjectStart)), "Automated Error Report");
    const std::string separator = "\x0b\x15";
    EXPECT_EQ(decodeLinkPart(link.substr(bodyAt + bodyMark.size())),
              "\r\n" + location + separator + "Morvane Plastiq" + separator + os + separator + "GL: llvmpipe&cc=x@y\n");
}

TEST(InternalErrorTest, CheckReportsOnlyWhenTheConditionFails)
{
    InternalErrorRecorder captured;
    const InternalErrorId id{"util/matrix", 99};
    EXPECT_TRUE(internalCheck(true, id));
    EXPECT_TRUE(captured.reports().empty());
    EXPECT_FALSE(internalCheck(false, id));
    EXPECT_TRUE(captured.sawExactly({id}));
}

// Outside a recorder a report fails the test, names its place and lets the program go on,
// also after a recorder ended.
TEST(InternalErrorTest, AnUnexpectedReportFailsTheTestInsteadOfShowingABox)
{
    {
        // Its destructor takes its presenter away again, which the check below relies on.
        InternalErrorRecorder ended;
    }
    bool checked = true;
    EXPECT_NONFATAL_FAILURE(checked = internalCheck(false, internal_error_ids::log2OfZero),
                            "unexpected internal error util/algs : 38");
    EXPECT_FALSE(checked);
}

TEST(InternalErrorTest, StopEndsTheProcessWithMinusOne)
{
    // EXPECT_EXIT runs the block in a death-test child, so Stop ends only that process, which must
    // exit with code -1.
    EXPECT_EXIT(
        {
            internalErrorSetPresenter([](const InternalErrorReport&) { return InternalErrorChoice::Stop; });
            internalError("util/x", 1);
        },
        testing::ExitedWithCode(-1), "");
}

} // namespace
