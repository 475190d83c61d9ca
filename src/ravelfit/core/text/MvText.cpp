/*
 * Converts between UTF-8 narrow strings and wide strings using the utf8 library's checked
 * conversions, and turns that library's exceptions into mvThrow failures with a fixed message. It
 * also supplies small text helpers: a translation mark prefix, decimal formatting through a
 * default output string stream, and a copy of a zero-terminated string.
 */
#include "ravelfit/core/text/MvText.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <iterator>
#include <sstream>
#include <utf8.h>

namespace {

// Runs one of the UTF-8 library's validating conversions; malformed input becomes the
// library's own exception with the given message.
template <class Out, class In, class Convert>
Out convertChecked(const In& text, Convert convert, const char* failure)
{
    Out converted;
    try {
        // The back inserter grows the output as the library writes, so no size has to be worked
        // out beforehand.
        convert(text.begin(), text.end(), std::back_inserter(converted));
    } catch (const utf8::exception&) {
        mvThrow(failure);
    }
    return converted;
}

} // namespace

std::wstring mvUtf8ToWide(const std::string& text)
{
    // utf8to16 writes UTF-16 code units, so a code point above U+FFFF takes two elements of the
    // wide string.
    return convertChecked<std::wstring>(
        text, [](auto first, auto last, auto out) { utf8::utf8to16(first, last, out); }, "Invalid UTF-8 text");
}

std::string mvWideToUtf8(const std::wstring& text)
{
    return convertChecked<std::string>(
        text, [](auto first, auto last, auto out) { utf8::utf16to8(first, last, out); }, "Invalid UTF-16 text");
}

std::string mvTr(const std::string& text)
{
    return "mvtr: " + text;
}

std::string mvTr(const char* text)
{
    // Delegates so that both overloads give the same mark: "Save" becomes "mvtr: Save".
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
