/*
 * Checks the path helpers against fixed inputs and outputs. It covers splitting a path into
 * directory, base and extension, and the exact messages thrown when that split fails. It also
 * covers extension checks, backslash joins, normalisation of dot segments, and splitting text into
 * words that may be quoted.
 */
#include "ravelfit/core/text/MvPathText.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

TEST(MvPathText, SplitPath)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* base;
        const char* extension;
    };
    // The directory keeps its trailing separator and a drive prefix counts as the directory. Only
    // the last dot starts the extension, so a dot inside a directory name or earlier in the base
    // is ignored.
    const Case cases[] = {
        {"sub\\face.mv", "sub\\", "face", "mv"},
        {"a/b.c/name", "a/b.c/", "name", ""},
        {"C:name.txt", "C:", "name", "txt"},
        {"x.tar.gz", "", "x.tar", "gz"},
    };
    for (const Case& c : cases) {
        const MvPathParts parts = mvSplitPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.base, c.base) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }

    // Each pair is an input and the exact text of the MvException it must raise; ADD_FAILURE fires
    // when no exception is thrown.
    const std::pair<const char*, const char*> failures[] = {
        {"sub\\", "Invalid file path: only a directory was specified : sub\\"},
        {"sub\\.hidden", "Invalid file path: the filename has no base : sub\\.hidden"},
        {"sub\\C:x", "Invalid file path: drive letter must be at beginning : sub\\C:x"},
    };
    for (const auto& f : failures) {
        try {
            mvSplitPath(f.first);
            ADD_FAILURE() << f.first;
        } catch (const MvException& e) {
            EXPECT_EQ(e.text(), f.second);
        }
    }
    EXPECT_EQ(mvPathFileName("d/n.e"), "n.e");
    EXPECT_EQ(mvPathFileName("d/n"), "n");
    EXPECT_EQ(mvPathWithoutExt("d/n.e"), "d/n");
}

TEST(MvPathText, ExtensionsSeparatorsAndJoins)
{
    std::string path = "face";
    EXPECT_TRUE(mvEnsureExtension(path, "mv"));
    EXPECT_EQ(path, "face.mv");
    // The extension check ignores case: face.MV already matches mv, so it returns true and appends
    // nothing, while bmp returns false and also leaves the path alone.
    path = "face.MV";
    EXPECT_TRUE(mvEnsureExtension(path, "mv"));
    EXPECT_FALSE(mvEnsureExtension(path, "bmp"));
    EXPECT_EQ(path, "face.MV");

    EXPECT_EQ(mvPathJoin("a", "b", "c"), "a\\b\\c");
    // An empty part ends the join and the parts after it, here d, are dropped. A part that already
    // ends in a separator is not given a second one. An empty second part of a two-part join is an
    // internal error instead, as checked next.
    EXPECT_EQ(mvPathJoin("a\\", "b", "", "d"), "a\\b");
    expectInternalError([] { mvPathJoin("a", ""); }, mvid::pathJoinParts);
}

TEST(MvPathText, CleanPath)
{
    // In each case the output uses backslashes. A .. segment cancels the segment before it, an
    // empty path becomes ., a doubled leading backslash becomes one, and leading .. segments with
    // nothing to cancel are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/../c", "a\\c"},     {"./x", "x"},      {"", "."}, {"\\\\server\\share\\.\\f", "\\server\\share\\f"},
        {"../../a", "..\\..\\a"}, {"a//b/", "a\\b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mvCleanPath(c.first), c.second) << c.first;
    // The .. cancels the only segment and leaves nothing, which is reported as an internal error
    // rather than returned as a dot.
    expectInternalError([] { mvCleanPath("a/.."); }, mvid::cleanPathEmpty);
}

TEST(MvPathText, SplitWords)
{
    // Runs of blanks separate words and a pair of quotes makes one word of what is between,
    // possibly an empty word. A quote also ends a word, and an unclosed quoted tail is dropped.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"one  two", {"one", "two"}},
        {"\"with blanks\" x", {"with blanks", "x"}},
        {"\"\"", {""}},
        {"word\"quoted\"", {"word", "quoted"}},
        {"a \"unclosed", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mvSplitWords(c.first), c.second) << c.first;
    // Only the ASCII letters are lowered; the two trailing bytes are expected back unchanged.
    EXPECT_EQ(mvToLower("AbC\xc3\x89"), "abc\xc3\x89");
}
