/*
 * Tests reading a comma-separated text file into rows of fields, and how a missing file is
 * reported through the shared last-error state, which each test clears first so earlier errors
 * cannot leak in.
 */
#include "ravelfit/core/files/QutTextList.h"

#include "common/LastError.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

void writeText(const std::string& path, const std::string& text)
{
    MvOfstream out;
    ASSERT_TRUE(out.open(path, std::ios::trunc, false));
    out << text;
}

} // namespace

TEST(QutTextList, FieldsQuotesAndBlankLines)
{
    // Quoted fields keep their commas, empty and blank-only lines are dropped, a trailing comma
    // adds no field, and the last line needs no newline.
    writeText("list.csv", "a,b c,\"d,e\"\n\n  \t\n\"\",x,\nlast");
    // The stale row shows the list is replaced, not appended to.
    Rows rows = {{"stale"}};
    lastErrorClear();
    ASSERT_TRUE(qutReadTextList("list.csv", rows));
    const Rows expected = {{"a", "b c", "d,e"}, {"", "x"}, {"last"}};
    EXPECT_EQ(rows, expected);
}

TEST(QutTextList, MissingFileReportsThroughTheLastError)
{
    Rows rows = {{"stale"}};
    lastErrorClear();
    EXPECT_FALSE(qutReadTextList("missing.csv", rows));
    // Even on failure the previous rows are cleared.
    EXPECT_TRUE(rows.empty());
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_FOUND);
    EXPECT_EQ(detail, "missing.csv");

    lastErrorClear();
    // A name with a byte above ASCII is reported the same way as a missing file.
    EXPECT_FALSE(qutReadTextList("bad\xff.csv", rows));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_FOUND);
    lastErrorClear();
}
