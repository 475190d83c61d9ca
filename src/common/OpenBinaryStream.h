#pragma once
// Opens a file as a C stream in "rb" or "wb" mode: by ANSI path in the program, by UTF-8
// path in the library. Null when the file cannot be opened.

#include <cstdio>
#include <string>

std::FILE* openBinaryStream(const std::string& path, const char* mode);
