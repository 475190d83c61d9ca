/*
 * Checks MvIfstream, MvOfstream and mvFopen. A missing file either fails quietly or throws with
 * its path, as the last open argument asks. A path that is not valid UTF-8 fails without an
 * exception. A UTF-8 path outside the ANSI code page opens for writing, for reading and through
 * mvFopen.
 */
#include "ravelfit/core/files/MvFileStream.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/text/MvText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A folder and file named with Cyrillic letters, outside the ANSI code page.
const std::string cyrillicDir = "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0";
// The file lies inside the folder, which the last test creates first.
const std::string cyrillicFile = cyrillicDir + "/\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt";

} // namespace

TEST(MvFileStream, MissingFileFailsQuietlyOrThrowsWithThePath)
{
    MvIfstream in;
    // With false the open reports failure and sets fail(); with true it throws an MvException
    // naming the path.
    EXPECT_FALSE(in.open("no such file.txt", std::ios::in, false));
    EXPECT_TRUE(in.fail());
    try {
        in.open("no such file.txt", std::ios::in, true);
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to read from file : no such file.txt");
    }
    MvOfstream out;
    try {
        out.open("no such folder/x.txt", std::ios::trunc, true);
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to write to file : no such folder/x.txt");
    }
}

TEST(MvFileStream, InvalidUtf8PathIsNotOpenedAndRaisesNothing)
{
    MvIfstream in;
    EXPECT_FALSE(in.open("bad\xff.txt", std::ios::in, false));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(mvFopen("bad\xff.txt", true), nullptr);
}

TEST(MvFileStream, PathsOutsideTheCodePageOpenWithEveryMeans)
{
    // Its result goes unchecked, so a folder left by an earlier run does no harm.
    CreateDirectoryW(mvUtf8ToWide(cyrillicDir).c_str(), nullptr);
    {
        MvOfstream out;
        ASSERT_TRUE(out.open(cyrillicFile, std::ios::trunc, false));
        out << "hello";
    }
    MvIfstream in;
    ASSERT_TRUE(in.open(cyrillicFile, std::ios::in, true));
    std::string word;
    in >> word;
    EXPECT_EQ(word, "hello");

    // "wb" empties the existing file.
    std::FILE* file = mvFopen(cyrillicFile, true);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // False opens for reading; the first read meets EOF because the write open emptied the file.
    file = mvFopen(cyrillicFile, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
}
