/*
 * Tests the folder and string helpers in the current folder: making nested folders from paths with
 * either separator, telling folders from files, listing files and sub-folders, copying a folder's
 * files, and converting between narrow and wide text.
 */
#include "plastiq/util/QutFolders.h"

#include "common/FilePaths.h"
#include "plastiq/util/QutStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

void touch(const std::string& path, const char* text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    // ASSERT_NE in a void helper returns only from touch; the test itself goes on and fails later.
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

TEST(QutFolders, MakeListAndCopyFolders)
{
    // A rerun starts from the same empty folders.
    std::filesystem::remove_all("tree");
    std::filesystem::remove_all("copy");
    ASSERT_TRUE(qutMakeDirectories("tree/a/b/c"));
    ASSERT_TRUE(qutMakeDirectories("tree/a/b/c")) << "existing folders are no error";
    // Backslashes, a trailing separator and a dot-named folder are accepted as well.
    ASSERT_TRUE(qutMakeDirectories("tree\\.hidden\\"));
    EXPECT_TRUE(qutIsDirectory("tree/a/b/c"));
    touch("tree/one.txt", "1");
    touch("tree/two.dat", "2");
    EXPECT_FALSE(qutIsDirectory("tree/one.txt")) << "a file is no folder";
    EXPECT_FALSE(qutIsDirectory("tree/missing"));

    std::vector<std::string> names;
    // The test does not rely on listing order, so the names are sorted before comparing.
    qutListFiles("tree\\*.*", names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.dat"}));
    // The same vector is passed again: the expected value shows the earlier names are replaced,
    // and .hidden is left out.
    qutListSubdirs("tree\\", names);
    EXPECT_EQ(names, std::vector<std::string>{"a"}) << "no second backslash, no dot folders";

    ASSERT_TRUE(qutCopyDirectory("tree", "copy/of/tree"));
    EXPECT_TRUE(qutFileExists("copy/of/tree/two.dat"));
    EXPECT_FALSE(qutFileExists("copy/of/tree/a")) << "sub-folders are not copied";
    EXPECT_FALSE(qutCopyDirectory("tree", "copy/of/tree")) << "existing files are never overwritten";
}

TEST(QutFolders, MakesAbsolutePathsBelowTheirRoot)
{
    std::filesystem::remove_all("absolute");
    // A drive path from the current folder: the drive root itself is never created.
    const std::string base = qutToNarrow(std::filesystem::current_path().wstring()) + "\\absolute";
    ASSERT_TRUE(qutMakeDirectories(base + "\\x/y"));
    EXPECT_TRUE(std::filesystem::is_directory("absolute/x/y"));
    EXPECT_TRUE(qutMakeDirectories(base + "\\x\\y\\"));
}

TEST(QutFolders, AppDataFolderExists)
{
    const std::string folder = qutAppDataDir();
    ASSERT_FALSE(folder.empty());
    std::vector<std::string> names;
    // Listing the folder only has to run; its result is not checked.
    qutListSubdirs(folder, names);
}

TEST(QutStrings, WideAndNarrowRoundTripInTheCodePage)
{
    EXPECT_EQ(qutToWide(""), L"");
    EXPECT_EQ(qutToNarrow(L""), "");
    const std::string narrow = "caf\xe9 \xc4rger";
    EXPECT_EQ(qutToWide(narrow), L"caf\u00e9 \u00c4rger");
    EXPECT_EQ(qutToNarrow(qutToWide(narrow)), narrow);
    std::wstring text = L"stale";
    // A null module and an id with no string give 0 and empty the output.
    EXPECT_EQ(qutLoadStringResource(nullptr, 65000, text), 0);
    EXPECT_TRUE(text.empty());
}

} // namespace
