/*
 * Table-driven checks of qutSplitPath, which splits a path into its folder (keeping the trailing
 * '/', '\' or drive colon), base name and extension without the dot, and refuses the cases marked
 * false, such as an empty base name; then a check that qutFileExists tells an openable file from a
 * missing one.
 */
#include "common/FilePaths.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct SplitCase {
    const char* path;
    bool ok;
    const char* dir;
    const char* base;
    const char* ext;
};

class QutSplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(QutSplitPath, SplitsFolderBaseAndExtension)
{
    const SplitCase& c = GetParam();
    // The outputs start as "?" so that a split leaving one of them unset would show in the checks.
    std::string dir = "?", base = "?", ext = "?";
    ASSERT_EQ(qutSplitPath(c.path, dir, base, ext), c.ok) << c.path;
    if (!c.ok)
        return;
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(ext, c.ext);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QutSplitPath,
    ::testing::Values(SplitCase{"C:/a/b.c.txt", true, "C:/a/", "b.c", "txt"}, SplitCase{"C:b", true, "C:", "b", ""},
                      SplitCase{"a/b.x/c", true, "a/b.x/", "c", ""}, SplitCase{"file", true, "", "file", ""},
                      SplitCase{"dir\\name.", true, "dir\\", "name", ""}, SplitCase{"..txt", true, "", ".", "txt"},
                      SplitCase{"dir/", false, "", "", ""}, SplitCase{"dir/.hidden", false, "", "", ""},
                      SplitCase{".txt", false, "", "", ""}, SplitCase{"a/b:c", false, "", "", ""},
                      SplitCase{"", false, "", "", ""}));

TEST(QutFileExists, OpensForReading)
{
    // The file is created empty, so existence is judged by opening the file, not by its content.
    std::FILE* f = std::fopen("exists.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(qutFileExists("exists.txt"));
    EXPECT_FALSE(qutFileExists("does-not-exist.txt"));
}

} // namespace
