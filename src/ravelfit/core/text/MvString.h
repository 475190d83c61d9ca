#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// UTF-8 text whose lengths and positions count code points, not bytes. A position is found by
// walking from the start, so at() costs time in proportion to the index: meant for short texts
// such as file names. Malformed UTF-8 raises MvException.
class MvString {
public:
    MvString() = default;
    MvString(const std::string& text) : text_(text) {}
    MvString(const char* text) : text_(text) {}
    MvString(const std::wstring& text);

    MvString& operator=(const std::string& text);
    MvString& operator=(const std::wstring& text);
    void clear() { text_.clear(); }

    MvString& operator+=(const std::string& text);
    MvString& operator+=(const std::wstring& text);
    friend MvString operator+(const MvString& a, const MvString& b);

    bool operator==(const MvString& other) const { return text_ == other.text_; }
    bool operator==(const char* other) const { return text_ == other; }
    bool operator==(const std::wstring& other) const;

    std::size_t length() const;
    char32_t at(std::size_t index) const;
    bool beginsWith(const MvString& prefix) const;
    MvString replaced(char32_t from, char32_t to) const;
    // Pieces between separators; empty pieces stay, and the piece after the last separator is
    // always there ("a/b/" gives "a", "b", "").
    std::vector<MvString> split(char32_t separator) const;

    const std::string& str() const { return text_; }
    std::wstring toWide() const;

private:
    std::string text_;
};

std::istream& operator>>(std::istream& in, MvString& text);
std::ostream& operator<<(std::ostream& out, const MvString& text);
