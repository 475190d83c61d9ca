/*
 * Converts between UTF-8 strings and wide strings through the utf8 library, rethrowing its
 * conversion errors as the library's own exception, and builds strings from integers and C
 * strings.
 */
#include "ravelfit/core/MvText.h"

#include "ravelfit/core/MvException.h"

#include <iterator>
#include <sstream>
#include <utf8.h>

std::wstring mvUtf8ToWide(const std::string& text)
{
    std::wstring wide;
    try {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(wide));
    } catch (const utf8::exception&) {
        // Bad input never yields a partial string: the library's exception ends the call and the
        // text converted so far is dropped.
        mvThrow("Invalid UTF-8 text");
    }
    return wide;
}

std::string mvWideToUtf8(const std::wstring& text)
{
    std::string narrow;
    try {
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(narrow));
    } catch (const utf8::exception&) {
        mvThrow("Invalid UTF-16 text");
    }
    return narrow;
}

std::string mvTr(const std::string& text)
{
    // Only prefixes the text; no lookup or translation takes place.
    return "mvtr: " + text;
}

std::string mvTr(const char* text)
{
    return mvTr(std::string(text));
}

std::string mvToString(int value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string mvToString(const unsigned& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string mvCString(const char* text)
{
    return std::string(text);
}
