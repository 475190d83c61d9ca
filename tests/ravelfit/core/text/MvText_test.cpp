/*
 * Checks conversion between UTF-8 and UTF-16 wide strings and the error text for malformed input
 * in each direction. It also checks the small helpers mvTr, mvToString and mvCString.
 */
#include "ravelfit/core/text/MvText.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

TEST(MvText, ConvertsBetweenUtf8AndUtf16)
{
    EXPECT_EQ(mvUtf8ToWide(""), L"");
    EXPECT_EQ(mvUtf8ToWide("\xd0\x9f\xd1\x83\xd1\x82\xd1\x8c"), L"\x041f\x0443\x0442\x044c");
    // U+1F600 needs four UTF-8 bytes and a surrogate pair.
    EXPECT_EQ(mvUtf8ToWide("\xf0\x9f\x98\x80"), std::wstring(L"\xd83d\xde00"));
    EXPECT_EQ(mvWideToUtf8(L"\xd83d\xde00"), "\xf0\x9f\x98\x80");
}

TEST(MvText, MalformedTextRaisesMvException)
{
    try {
        mvUtf8ToWide("a\x80");
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Invalid UTF-8 text");
    }
    try {
        // A lone high surrogate with no low surrogate after it is malformed UTF-16.
        mvWideToUtf8(std::wstring(1, wchar_t(0xd800)));
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Invalid UTF-16 text");
    }
}

TEST(MvText, MarksAndNumbers)
{
    // mvTr adds its mark as a prefix even when the text is empty.
    EXPECT_EQ(mvTr(""), "mvtr: ");
    EXPECT_EQ(mvTr("x"), "mvtr: x");
    EXPECT_EQ(mvToString(-5), "-5");
    EXPECT_EQ(mvToString(0), "0");
    // The largest 32-bit unsigned value must print in full, not wrap to a negative number.
    const unsigned largest = 4294967295u;
    EXPECT_EQ(mvToString(largest), "4294967295");
    EXPECT_EQ(mvCString("ab"), "ab");
}
