#pragma once

#include <string>

// Text in the library is UTF-8 in narrow strings; it becomes UTF-16 only at a wide Windows
// call or a file open. Both conversions validate: text that is not well formed raises
// MvException ("Invalid UTF-8 text", "Invalid UTF-16 text") and is never patched up.
std::wstring mvUtf8ToWide(const std::string& text);
std::string mvWideToUtf8(const std::wstring& text);

// The translation mark: "mvtr: " followed by the text.
std::string mvTr(const std::string& text);
std::string mvTr(const char* text);

// Decimal text, as a default-formatted stream writes it.
std::string mvToString(int value);
std::string mvToString(const unsigned& value);

// The bytes of a zero-terminated string; the pointer must not be null.
std::string mvCString(const char* text);
