/*
 * Stores UTF-8 bytes unchecked and decodes them with the utf8 library only when code points are
 * needed, in length, at, beginsWith, replaced and split. Each such decode walks from the start,
 * and any utf8 exception it raises comes out as MvException through decoding. Wide texts are
 * converted to UTF-8 on the way in and back on the way out.
 */
#include "ravelfit/core/text/MvString.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/text/MvText.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <utf8.h>

namespace {

// Runs a decoding step, turning the UTF-8 library's errors into the library's own exception.
template <class F>
auto decoding(F&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const utf8::exception&) {
        mvThrow("Invalid UTF-8 text");
    }
}

std::vector<char32_t> codePoints(const std::string& text)
{
    return decoding([&] {
        std::vector<char32_t> points;
        for (auto it = text.begin(); it != text.end();)
            points.push_back(utf8::next(it, text.end()));
        return points;
    });
}

void appendCodePoint(std::string& text, char32_t point)
{
    decoding([&] {
        // utf8::append also rejects values that are not valid code points, and that error likewise
        // becomes MvException.
        utf8::append(point, std::back_inserter(text));
        return 0;
    });
}

} // namespace

MvString::MvString(const std::wstring& text) : text_(mvWideToUtf8(text))
{}

MvString& MvString::operator=(const std::string& text)
{
    // Plain strings are stored as given; malformed UTF-8 only shows up when a later call decodes
    // it.
    text_ = text;
    return *this;
}

MvString& MvString::operator=(const std::wstring& text)
{
    text_ = mvWideToUtf8(text);
    return *this;
}

MvString& MvString::operator+=(const std::string& text)
{
    text_ += text;
    return *this;
}

MvString& MvString::operator+=(const std::wstring& text)
{
    text_ += mvWideToUtf8(text);
    return *this;
}

MvString operator+(const MvString& a, const MvString& b)
{
    return MvString(a.text_ + b.text_);
}

bool MvString::operator==(const std::wstring& other) const
{
    return text_ == mvWideToUtf8(other);
}

std::size_t MvString::length() const
{
    // Counts code points: "é", which is two bytes, has length 1.
    return decoding([&] { return std::size_t(utf8::distance(text_.begin(), text_.end())); });
}

char32_t MvString::at(std::size_t index) const
{
    return decoding([&] {
        auto it = text_.begin();
        // An index at or past the end makes the walk fail, which surfaces as MvException.
        utf8::advance(it, index, text_.end());
        return char32_t(utf8::next(it, text_.end()));
    });
}

bool MvString::beginsWith(const MvString& prefix) const
{
    const std::vector<char32_t> own = codePoints(text_);
    const std::vector<char32_t> start = codePoints(prefix.text_);
    // Both texts are decoded in full, so malformed bytes in either one throw even when the prefix
    // test could be settled early.
    return start.size() <= own.size() && std::equal(start.begin(), start.end(), own.begin());
}

MvString MvString::replaced(char32_t from, char32_t to) const
{
    std::string result;
    for (const char32_t point : codePoints(text_))
        appendCodePoint(result, point == from ? to : point);
    return MvString(result);
}

std::vector<MvString> MvString::split(char32_t separator) const
{
    std::vector<MvString> pieces;
    std::string piece;
    for (const char32_t point : codePoints(text_)) {
        if (point == separator) {
            pieces.emplace_back(piece);
            piece.clear();
        } else {
            appendCodePoint(piece, point);
        }
    }
    // The last piece is always pushed, so an empty text gives one empty piece.
    pieces.emplace_back(piece);
    return pieces;
}

std::wstring MvString::toWide() const
{
    return mvUtf8ToWide(text_);
}

std::istream& operator>>(std::istream& in, MvString& text)
{
    std::string word;
    in >> word;
    // The previous text is replaced even when the read fails, in which case it becomes an empty
    // word.
    text = word;
    return in;
}

std::ostream& operator<<(std::ostream& out, const MvString& text)
{
    return out << text.str();
}
