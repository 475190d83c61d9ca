// The library's build of binary files: plain files only, UTF-8 paths, seek, throwing checks.
#include "common/QutBinaryFile.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

namespace {

class LibraryBinaryFileTest : public testing::Test {
protected:
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }

    static std::pair<LastErrorCode, std::string> takeError()
    {
        std::string detail;
        const LastErrorCode code = lastErrorGet(detail);
        lastErrorClear();
        return {code, detail};
    }
};

TEST_F(LibraryBinaryFileTest, Utf8PathsSeekAndScrambledFilesRefused)
{
    // "Gesicht-Ω.bin": Ω is outside the ANSI code page.
    const std::string path = "Gesicht-\xCE\xA9.bin";
    QutBinaryFileC file("QXTST000");
    ASSERT_TRUE(file.openWrite(path));
    const char body[] = "0123456789";
    ASSERT_TRUE(file.write(body, 1, 10));
    file.close();

    ASSERT_TRUE(file.openRead(path));
    ASSERT_TRUE(file.seek(8 + 7));
    char tail[3] = {};
    ASSERT_TRUE(file.read(tail, 1, 3));
    EXPECT_EQ(std::string(tail, 3), "789");
    EXPECT_TRUE(file.atEnd());
    // A position the stream cannot reach is a seek error: the path, and the file closed.
    EXPECT_FALSE(file.seek(UINT64_MAX));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(takeError(), std::make_pair(LE_FILE_SEEK, path));
    EXPECT_FALSE(file.seek(0)); // nothing open: no error
    EXPECT_EQ(takeError().first, LE_NONE);

    QutBinaryFileC scrambler("QXTST100");
    ASSERT_TRUE(scrambler.openWrite("scrambled.bin"));
    scrambler.close();
    // The constructor resets the digit: write a mode-1 file by patching its signature.
    std::FILE* raw = std::fopen("scrambled.bin", "r+b");
    ASSERT_NE(raw, nullptr);
    std::fseek(raw, 5, SEEK_SET);
    std::fputc('1', raw);
    std::fclose(raw);
    EXPECT_FALSE(file.openRead("scrambled.bin"));
    EXPECT_EQ(takeError(), std::make_pair(LE_FILE_NOT_READABLE, std::string("scrambled.bin")));
}

TEST_F(LibraryBinaryFileTest, ChecksThrowWithTheLibrarysLines)
{
    testing::internal::CaptureStdout();
    struct Case {
        const char* expected;
        void (*misuse)();
    };
    const Case cases[] = {
        {"binaryFile line 25", [] { QutBinaryFileC("short"); }},
        {"binaryFile line 34", [] { QutBinaryFileC("QXTST000").setSignature("QXTST0000"); }},
        {"binaryFile line 35",
         [] {
             QutBinaryFileC file("QXTST000");
             file.openWrite("open.bin");
             file.setSignature("QXOTH000");
         }},
        {"binaryFile line 230", [] { QutBinaryFileC("QXTST000").atEnd(); }},
    };
    for (const Case& c : cases) {
        try {
            c.misuse();
            ADD_FAILURE() << "no exception for " << c.expected;
        } catch (const MvException& e) {
            EXPECT_NE(e.text().find(c.expected), std::string::npos) << e.text();
        }
    }
    testing::internal::GetCapturedStdout();
}

} // namespace
