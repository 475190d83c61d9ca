/*
 * Checks MvString, a UTF-8 string that is counted and indexed by code point rather than by byte.
 * It tests comparison and conversion with wide strings, replacement and splitting, and that
 * malformed UTF-8 makes the code-point operations throw MvException.
 */
#include "ravelfit/core/text/MvString.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

namespace {

// "ab" + U+00E9 (2 bytes) + U+1F600 (4 bytes): four code points in eight bytes.
const std::string mixed = "ab\xc3\xa9\xf0\x9f\x98\x80";

// Turns split results into plain strings so gtest can compare them as vectors.
std::vector<std::string> texts(const std::vector<MvString>& pieces)
{
    std::vector<std::string> result;
    for (const MvString& piece : pieces)
        result.push_back(piece.str());
    return result;
}

} // namespace

TEST(MvString, CountsAndIndexesCodePoints)
{
    const MvString text(mixed);
    EXPECT_EQ(text.length(), 4u);
    EXPECT_EQ(text.at(2), U'\u00e9');
    EXPECT_EQ(text.at(3), U'\U0001F600');
    EXPECT_TRUE(text.beginsWith(MvString("ab\xc3\xa9")));
    EXPECT_FALSE(text.beginsWith(MvString(mixed + "x")));
    // The wide form of the four code points has five units, because U+1F600 becomes a surrogate
    // pair.
    EXPECT_TRUE(text == std::wstring(L"ab\x00e9\xd83d\xde00"));
    EXPECT_EQ(MvString(L"\x00e9").str(), "\xc3\xa9");
    EXPECT_EQ(text.replaced(U'\u00e9', U'/').str(), "ab/\xf0\x9f\x98\x80");
}

TEST(MvString, SplitKeepsEmptyPieces)
{
    // Splitting an empty string yields one empty piece, and a trailing separator yields a trailing
    // empty piece.
    EXPECT_EQ(texts(MvString("").split(U'/')), (std::vector<std::string>{""}));
    EXPECT_EQ(texts(MvString("a/b/").split(U'/')), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(texts(MvString("whole").split(U'/')), (std::vector<std::string>{"whole"}));
    // The separator may itself be a multi-byte code point.
    EXPECT_EQ(texts(MvString(mixed).split(U'\u00e9')), (std::vector<std::string>{"ab", "\xf0\x9f\x98\x80"}));
}

TEST(MvString, MalformedTextRaisesMvException)
{
    // The text ends inside a multi-byte sequence, so each code-point operation tested here throws
    // instead of returning a value.
    const MvString broken("a\xe2\x82");
    EXPECT_THROW(broken.length(), MvException);
    EXPECT_THROW(broken.split(U'/'), MvException);
    EXPECT_THROW(broken.toWide(), MvException);
}
