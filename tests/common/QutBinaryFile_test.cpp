/*
 * Tests QutBinaryFileC, a binary file that begins with an eight-character signature whose sixth
 * character is a mode digit. The tests cover writing items after the signature and reading them
 * back, the code and detail that a failed open, read or write leaves in the last-error store, the
 * type test and the mode probe on raw headers, and the internal-error reports that misuse
 * triggers. The fixture clears the store at both ends, and takeError reads and clears it between
 * steps, because the store keeps its first error until cleared and a leftover would mask later
 * expectations.
 */
#include "common/QutBinaryFile.h"

#include "support/InternalErrorRecorder.h"
#include "modelfiles/LeBytes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using modelfiles::Bytes;

class QutBinaryFileTest : public testing::Test {
protected:
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }

    // Writes the bytes exactly as given, with no signature added, so a test can lay down any
    // header it needs.
    static void writeFile(const std::string& path, const std::string& content)
    {
        ASSERT_TRUE(modelfiles::writeFileBytes(path, Bytes(content.begin(), content.end())));
    }

    // The stored code and detail, and clears the store for the next step.
    static std::pair<LastErrorCode, std::string> takeError()
    {
        std::string detail;
        const LastErrorCode code = lastErrorGet(detail);
        lastErrorClear();
        return {code, detail};
    }
};

using Error = std::pair<LastErrorCode, std::string>;

TEST_F(QutBinaryFileTest, WritesAndReadsBackItemsAfterTheSignature)
{
    // The given signature is kept with its sixth character, the mode digit, set to '0'.
    QutBinaryFileC file("QXTST105");
    EXPECT_EQ(file.signature(), "QXTST005");
    const int32_t values[3] = {7, -1, 1 << 30};
    ASSERT_TRUE(file.openWrite("items.bin"));
    EXPECT_EQ(file.path(), "items.bin");
    ASSERT_TRUE(file.write(values, sizeof values[0], 3));
    file.close();
    EXPECT_FALSE(file.isOpen());
    // Closing also forgets the path.
    EXPECT_EQ(file.path(), "");

    // Reading twice with one object: every open starts after the signature again.
    for (int pass = 0; pass < 2; ++pass) {
        int32_t back[3] = {};
        ASSERT_TRUE(file.openRead("items.bin"));
        // Not at the end while the three items are unread; after the 12 bytes are read, it is.
        EXPECT_FALSE(file.atEnd());
        ASSERT_TRUE(file.read(back, sizeof back[0], 3));
        EXPECT_TRUE(file.atEnd());
        EXPECT_EQ(back[2], 1 << 30);
        EXPECT_EQ(back[1], -1);
    }
    // The whole round trip leaves no error.
    EXPECT_EQ(takeError(), Error(LE_NONE, ""));

    // A closed object takes a new signature, plain again; files of the old one are foreign.
    file.close();
    file.setSignature("QXOTH105");
    EXPECT_EQ(file.signature(), "QXOTH005");
    // The file carries the old signature, so it reads as foreign: a file-type error with the path.
    EXPECT_FALSE(file.openRead("items.bin"));
    EXPECT_EQ(takeError(), Error(LE_FILE_TYPE, "items.bin"));
}

TEST_F(QutBinaryFileTest, OpenReadRejectsMissingShortForeignAndScrambledFiles)
{
    writeFile("short.bin", "QXTST");
    writeFile("foreign.bin", "QXOTH000rest");
    writeFile("mode1.bin", "QXTST100rest");
    writeFile("mode3.bin", "QXTST300rest");
    struct Case {
        const char* path;
        Error expected;
    };
    // A missing file, and files with mode digit 1 or 3, give not-readable; a file shorter than the
    // signature gives corrupt; another signature gives file-type. After each case the object stays
    // closed with mode digit '0'.
    const Case cases[] = {
        {"missing.bin", {LE_FILE_NOT_READABLE, "missing.bin"}},
        {"short.bin", {LE_FILE_CORRUPT, ""}}, // the path is recorded only after the signature
        {"foreign.bin", {LE_FILE_TYPE, "foreign.bin"}},
        {"mode1.bin", {LE_FILE_NOT_READABLE, "mode1.bin"}},
        {"mode3.bin", {LE_FILE_NOT_READABLE, "mode3.bin"}},
    };
    QutBinaryFileC file("QXTST000");
    for (const Case& c : cases) {
        EXPECT_FALSE(file.openRead(c.path)) << c.path;
        EXPECT_FALSE(file.isOpen()) << c.path;
        EXPECT_EQ(file.modeDigit(), '0') << c.path;
        EXPECT_EQ(takeError(), c.expected) << c.path;
    }
}

TEST_F(QutBinaryFileTest, ShortReadSetsCorruptWithThePathAndCloses)
{
    writeFile("data.bin", "QXTST000abcdef");
    QutBinaryFileC file("QXTST000");
    char buffer[8] = {};
    // A read with nothing open fails quietly and leaves the store empty.
    EXPECT_FALSE(file.read(buffer, 1, 1)); // nothing open: no error
    EXPECT_EQ(takeError(), Error(LE_NONE, ""));

    ASSERT_TRUE(file.openRead("data.bin"));
    // Two items of 2 bytes use four of the six bytes after the signature. One item of 4 bytes then
    // runs past the end: the read fails, sets corrupt with the path and closes the file.
    ASSERT_TRUE(file.readRaw(buffer, 2, 2));
    EXPECT_FALSE(file.readRaw(buffer, 4, 1));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(takeError(), Error(LE_FILE_CORRUPT, "data.bin"));

    // A size that cannot be addressed is a failed read, not a wrapped small one.
    ASSERT_TRUE(file.openRead("data.bin"));
    // SIZE_MAX / 2 items of 4 bytes need more than SIZE_MAX bytes, so the byte count cannot be
    // formed.
    EXPECT_FALSE(file.readRaw(buffer, SIZE_MAX / 2, 4));
    EXPECT_EQ(takeError(), Error(LE_FILE_CORRUPT, "data.bin"));
}

TEST_F(QutBinaryFileTest, OpenWriteFailureAndWritesWithoutAFile)
{
    QutBinaryFileC file("QXTST000");
    // The folder does not exist, so opening for writing fails and records the path.
    EXPECT_FALSE(file.openWrite("no such folder/x.bin"));
    EXPECT_EQ(takeError(), Error(LE_FILE_NOT_WRITEABLE, "no such folder/x.bin"));
    // A write with nothing open fails without touching the store.
    EXPECT_FALSE(file.write("x", 1, 1));
    EXPECT_EQ(takeError(), Error(LE_NONE, ""));

    // A failed write names the recorded path and closes the file.
    ASSERT_TRUE(file.openWrite("written.bin"));
    // The same overflowing size as in the read test, here on the write side.
    EXPECT_FALSE(file.write("x", SIZE_MAX / 2, 4));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(takeError(), Error(LE_FILE_WRITE, "written.bin"));
}

TEST_F(QutBinaryFileTest, TypeTestIgnoresTheModeDigitAndLeavesTheObjectAlone)
{
    writeFile("plain.bin", "QXTST000");
    writeFile("scrambled.bin", "QXTST200");
    writeFile("other.bin", "QXTRI003");
    writeFile("short.bin", "QXTST00");
    QutBinaryFileC file("QXTST000");
    // The file stays open through the type tests, to show that they leave the object's own file
    // and path alone.
    ASSERT_TRUE(file.openWrite("open.bin"));

    EXPECT_TRUE(file.isFileOfType("plain.bin"));
    // Mode digit 2 still matches the type.
    EXPECT_TRUE(file.isFileOfType("scrambled.bin"));
    EXPECT_FALSE(file.isFileOfType("other.bin"));
    EXPECT_EQ(takeError(), Error(LE_NONE, ""));
    // Seven bytes, one short of a signature, give corrupt with the path.
    EXPECT_FALSE(file.isFileOfType("short.bin"));
    EXPECT_EQ(takeError(), Error(LE_FILE_CORRUPT, "short.bin"));
    EXPECT_FALSE(file.isFileOfType("missing.bin"));
    EXPECT_EQ(takeError(), Error(LE_FILE_NOT_READABLE, "missing.bin"));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.path(), "open.bin");
}

TEST_F(QutBinaryFileTest, ModeProbeReadsTheSixthByte)
{
    struct Case {
        const char* content;
        uint8_t expected;
        LastErrorCode error;
    };
    // The probe answers with a number taken from the sixth byte. A file that ends before that byte
    // gives 255 with not-readable, and a byte the probe refuses gives 255 with corrupt. The path
    // is recorded only together with an error.
    const Case cases[] = {
        {"QXTRI003", 0, LE_NONE},         {"QXTRI2", 2, LE_NONE},
        {"QXTRI3", 3, LE_NONE},           {"QXTRI", 255, LE_FILE_NOT_READABLE},
        {"QXTRI/", 255, LE_FILE_CORRUPT}, {"QXTRI\xB0", 255, LE_FILE_CORRUPT},
        {"QXTRI\xAF", 127, LE_NONE},
    };
    for (const Case& c : cases) {
        writeFile("probe.bin", c.content);
        EXPECT_EQ(qutBinaryFileMode("probe.bin"), c.expected) << c.content;
        const Error error = takeError();
        EXPECT_EQ(error.first, c.error) << c.content;
        EXPECT_EQ(error.second, c.error == LE_NONE ? "" : "probe.bin");
    }
    EXPECT_EQ(qutBinaryFileMode("missing.bin"), 255);
    EXPECT_EQ(takeError(), Error(LE_FILE_NOT_READABLE, "missing.bin"));
}

TEST_F(QutBinaryFileTest, MisuseGoesToTheInternalErrorReport)
{
    {
        // A five-character signature is reported as soon as the object is built.
        InternalErrorRecorder captured;
        QutBinaryFileC file("QXTST");
        EXPECT_TRUE(captured.sawExactly({internal_error_ids::binaryFileSignatureLength}));
        // Past the report the short signature matches no file.
        writeFile("any.bin", "QXTST000");
        EXPECT_FALSE(file.openRead("any.bin"));
        EXPECT_EQ(takeError().first, LE_FILE_TYPE);
    }
    {
        InternalErrorRecorder captured;
        QutBinaryFileC file("QXTST000");
        ASSERT_TRUE(file.openWrite("open.bin"));
        // Changing the signature while a file is open is reported, and the old signature stays.
        file.setSignature("QXOTH000");
        EXPECT_TRUE(captured.sawExactly({internal_error_ids::binaryFileSetSignatureWhileOpen}));
        EXPECT_EQ(file.signature(), "QXTST000");
    }
    {
        InternalErrorRecorder captured;
        QutBinaryFileC file("QXTST000");
        // Nine characters, one too many, are reported as well.
        file.setSignature("QXTST0000");
        EXPECT_TRUE(captured.sawExactly({internal_error_ids::binaryFileSetSignatureLength}));
    }
    {
        InternalErrorRecorder captured;
        QutBinaryFileC file("QXTST000");
        // atEnd on a closed object is reported and answers true.
        EXPECT_TRUE(file.atEnd());
        EXPECT_TRUE(captured.sawExactly({internal_error_ids::binaryFileAtEndNotOpen}));
    }
}

} // namespace
