/*
 * Tests the keyword-file reader. Parsing is checked in narrow and both UTF-16 byte orders,
 * including a parse split by a limit. Also checked: the error codes and path on failed loads, the
 * type test leaving no error, the typed getters on a loaded file, and the list setter read back.
 * Texts are encoded by the writer library and written to a file before each read.
 */
#include "plastiq/face/KeywordFile.h"

#include "common/LastError.h"
#include "modelfiles/Qx3dWriter.h"

#include <gtest/gtest.h>

#include <cstdio>

using modelfiles::Qx3dEncoding;

namespace {

// Returns the name so the call can sit inside a reader's argument.
std::string writeText(const std::string& name, const std::u16string& text, Qx3dEncoding encoding)
{
    EXPECT_TRUE(modelfiles::writeFileBytes(name, modelfiles::encodeQx3d(text, encoding)));
    return name;
}

struct ParseCase {
    const char* label;
    std::u16string text;
    Qx3dEncoding encoding;
    QutKeywordMap expected;
};

class KeywordParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeywordParse, EntriesMatch)
{
    const ParseCase& c = GetParam();
    lastErrorClear();
    QutKeywordMap entries;
    // The expected header is passed to the reader; each case's text starts with it.
    ASSERT_TRUE(qutReadKeywordFile(writeText("parse.qx3d", c.text, c.encoding), "QX3D0001", entries));
    EXPECT_EQ(entries, c.expected);
}

// The cases pin down: the first of a repeated key wins; any mix of blanks separates key from
// value; a "// " line is dropped while "//x" stays a key; a key with no value runs on through the
// line end; a final line end adds an empty entry; and 16-bit text keeps "\r\n" in the value.
INSTANTIATE_TEST_SUITE_P(Texts, KeywordParse,
                         ::testing::Values(ParseCase{"FirstOfRepeatedKeyWins",
                                                     u"QX3D0001\nA one\nA two\nB  \t three",
                                                     Qx3dEncoding::Narrow,
                                                     {{"A", L"one"}, {"B", L"three"}}},
                                           ParseCase{"CommentDroppedSlashKeyKept",
                                                     u"QX3D0001\n// note here\n//x kept",
                                                     Qx3dEncoding::Narrow,
                                                     {{"//x", L"kept"}}},
                                           ParseCase{"KeyRunsIntoNextLine",
                                                     u"QX3D0001\nALONE\nNEXT value",
                                                     Qx3dEncoding::Narrow,
                                                     {{"ALONE\nNEXT", L"value"}}},
                                           ParseCase{"TrailingWhiteSpaceAddsEmptyEntry",
                                                     u"QX3D0001\r\nK v\r\n",
                                                     Qx3dEncoding::Narrow,
                                                     {{"K", L"v"}, {"", L""}}},
                                           ParseCase{"Utf16LeKeepsLineEnds",
                                                     u"QX3D0001\r\nK v\u00e9\r\nL w",
                                                     Qx3dEncoding::Utf16Le,
                                                     {{"K", L"v\u00e9\r\n"}, {"L", L"w"}}},
                                           ParseCase{"Utf16BeSwapsUnits",
                                                     u"QX3D0001\r\nK \u0416\r\nL w",
                                                     Qx3dEncoding::Utf16Be,
                                                     {{"K", L"\u0416\r\n"}, {"L", L"w"}}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(KeywordFile, ParserStopsAtItsLimitWhereTheNextParseGoesOn)
{
    // Four lines, with "#" as the comment prefix passed below.
    writeText("entries.txt", u"A 1\n# note\nB 2\nC 3", Qx3dEncoding::Narrow);
    std::FILE* file = std::fopen("entries.txt", "rb");
    ASSERT_NE(file, nullptr);
    QutKeywordMap first, rest;
    // The comment line counts as one of the two entries taken.
    EXPECT_TRUE(qutParseKeywordEntries(file, QutTextEncoding::Narrow, first, "#", 2));
    // Reads on from where the first call stopped in the same stream; a limit of 0 takes the rest.
    EXPECT_TRUE(qutParseKeywordEntries(file, QutTextEncoding::Narrow, rest, "#", 0));
    std::fclose(file);
    // Only A is kept, since the comment line used up the second of the two entries.
    EXPECT_EQ(first, (QutKeywordMap{{"A", L"1"}}));
    EXPECT_EQ(rest, (QutKeywordMap{{"B", L"2"}, {"C", L"3"}}));
}

TEST(KeywordFile, ReadFailuresSetCodeAndPath)
{
    // A wrong header gives LE_FILE_TYPE. A file too short to hold the eight-character header reads
    // as not readable, like a missing file.
    struct FailCase {
        const char* name;
        std::u16string text;
        LastErrorCode code;
    } cases[] = {
        {"wrongheader.qx3d", u"QX3D0002\nA b", LE_FILE_TYPE},
        {"short.qx3d", u"QX3D", LE_FILE_NOT_READABLE},
        {"onebyte.qx3d", u"Q", LE_FILE_NOT_READABLE},
    };
    for (const auto& c : cases) {
        lastErrorClear();
        QutKeywordFileC file;
        EXPECT_FALSE(file.load(writeText(c.name, c.text, Qx3dEncoding::Narrow))) << c.name;
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), c.code) << c.name;
        // The detail is the path as passed to load.
        EXPECT_EQ(detail, c.name);
    }
    lastErrorClear();
    QutKeywordFileC missing;
    EXPECT_FALSE(missing.load("no-such-file.qx3d"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "no-such-file.qx3d");
    lastErrorClear();
}

TEST(KeywordFile, TypeTestSeesEveryEncodingAndSetsNoError)
{
    lastErrorClear();
    // The header is recognised in all three encodings, a shorter or different header is refused,
    // and even the absent file leaves LE_NONE.
    EXPECT_TRUE(qutIsQx3dFile(writeText("n.qx3d", u"QX3D0001\n", Qx3dEncoding::Narrow)));
    EXPECT_TRUE(qutIsQx3dFile(writeText("le.qx3d", u"QX3D0001", Qx3dEncoding::Utf16Le)));
    EXPECT_TRUE(qutIsQx3dFile(writeText("be.qx3d", u"QX3D0001", Qx3dEncoding::Utf16Be)));
    EXPECT_FALSE(qutIsQx3dFile(writeText("other.qx3d", u"QXCTL001", Qx3dEncoding::Narrow)));
    EXPECT_FALSE(qutIsQx3dFile(writeText("tiny.qx3d", u"QX3", Qx3dEncoding::Narrow)));
    EXPECT_FALSE(qutIsQx3dFile("absent.qx3d"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
}

// Builds the text from key–value pairs and returns the loaded file by value.
QutKeywordFileC loadEntries(const std::vector<std::pair<std::string, std::u16string>>& entries,
                            Qx3dEncoding encoding = Qx3dEncoding::Narrow)
{
    QutKeywordFileC file;
    EXPECT_TRUE(file.load(writeText("getters.qx3d", modelfiles::qx3dText(entries), encoding)));
    return file;
}

TEST(KeywordFile, TypedGetters)
{
    lastErrorClear();
    // " 0.25 rad" still parses past its leading space and trailing word. "abc" fails. "3 1 4 x 5"
    // stops at x. "x 1" yields an empty list. An empty ALPHARENDER still counts as present. é
    // narrows to byte 0xE9.
    const QutKeywordFileC file = loadEntries({{"DESCRIPTION", u"Test set"},
                                              {"XFMROTANGLE", u" 0.25 rad"},
                                              {"SHININESS", u"abc"},
                                              {"SEAMNECKIDX", u"3 1 4 x 5"},
                                              {"BADLIST", u"x 1"},
                                              {"ALPHARENDER", u""},
                                              {"NARROW", u"caf\u00e9"}});
    std::wstring description;
    EXPECT_TRUE(file.getDescription(description));
    EXPECT_EQ(description, L"Test set");
    double angle = 0.0;
    EXPECT_TRUE(file.getXfmRotAngle(angle));
    EXPECT_DOUBLE_EQ(angle, 0.25);
    double shininess = 7.0;
    EXPECT_FALSE(file.getShininess(shininess));
    EXPECT_FALSE(file.getFresnelLow(shininess));
    // Neither failed getter touched the output, so it keeps 7.0.
    EXPECT_EQ(shininess, 7.0);
    std::vector<int> seam;
    EXPECT_TRUE(file.getSeamNeckIdx(seam));
    EXPECT_EQ(seam, (std::vector<int>{3, 1, 4}));
    std::vector<int> bad{9};
    EXPECT_TRUE(file.getIntList("BADLIST", bad));
    // The getter returns true although the first item is not a number, and it clears the old
    // contents.
    EXPECT_TRUE(bad.empty());
    EXPECT_FALSE(file.getIntList("MISSING", bad));
    EXPECT_TRUE(file.hasAlphaRender());
    std::string narrow;
    EXPECT_TRUE(file.getNarrowString("NARROW", narrow));
    EXPECT_EQ(narrow, "caf\xe9");
}

TEST(KeywordFile, SetIntListWritesDecimalsWithSpaces)
{
    QutKeywordFileC file;
    file.setSeamNeckIdx({5, -2});
    std::wstring value;
    EXPECT_TRUE(file.getString("SEAMNECKIDX", value));
    // Each number is written followed by one space, trailing one included, and reads back
    // unchanged.
    EXPECT_EQ(value, L"5 -2 ");
    std::vector<int> back;
    EXPECT_TRUE(file.getSeamNeckIdx(back));
    EXPECT_EQ(back, (std::vector<int>{5, -2}));
}

TEST(KeywordFile, RotationAxisNeedsExactlyThreeNumbers)
{
    lastErrorClear();
    float axis[3] = {9, 9, 9};
    // A missing key returns false without setting an error.
    EXPECT_FALSE(loadEntries({}).getXfmRotAxis(axis));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);

    EXPECT_TRUE(loadEntries({{"XFMROTAXIS", u"0 1 0.5"}}).getXfmRotAxis(axis));
    EXPECT_EQ(axis[2], 0.5f);

    EXPECT_FALSE(loadEntries({{"XFMROTAXIS", u"0 1"}}).getXfmRotAxis(axis));
    // Two numbers are corrupt, and unlike load failures the detail holds no path.
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_CORRUPT);
    EXPECT_EQ(detail, "");
    lastErrorClear();
}

TEST(KeywordFile, DefaultLoadSplitsNamesAndQuotes)
{
    std::vector<std::string> names{"stale"};
    // A missing key returns false and leaves the old names in place.
    EXPECT_FALSE(loadEntries({}).getDefaultLoad(names));
    EXPECT_EQ(names, std::vector<std::string>{"stale"});

    // A run of spaces separates names, and quotes keep a space inside one name.
    EXPECT_TRUE(loadEntries({{"DEFAULTLOAD", u"head.tri  eyes.tri \"my teeth.tri\""}}).getDefaultLoad(names));
    EXPECT_EQ(names, (std::vector<std::string>{"head.tri", "eyes.tri", "my teeth.tri"}));

    // 16-bit text keeps the line end in the value, so it ends up in the last name.
    EXPECT_TRUE(loadEntries({{"DEFAULTLOAD", u"a b"}}, Qx3dEncoding::Utf16Le).getDefaultLoad(names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b\r\n"}));
}

} // namespace
