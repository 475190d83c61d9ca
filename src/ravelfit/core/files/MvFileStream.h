#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// File streams opened by a UTF-8 path through its UTF-16 form, so that names outside the
// system code page work. open() reports failure by its result or, when asked, by an
// MvException "Unable to read from file" / "Unable to write to file" with the path as data.
class MvIfstream : public std::ifstream {
public:
    MvIfstream() = default;
    MvIfstream(const std::string& path, std::ios::openmode mode, bool throwOnFail);
    bool open(const std::string& path, std::ios::openmode mode, bool throwOnFail);
};

class MvOfstream : public std::ofstream {
public:
    MvOfstream() = default;
    MvOfstream(const std::string& path, std::ios::openmode mode, bool throwOnFail);
    bool open(const std::string& path, std::ios::openmode mode, bool throwOnFail);
};

// A C runtime file opened "wb" (write) or "rb"; null when it cannot be opened, a path that is
// not valid UTF-8 included (its callers report a null handle through the last error).
std::FILE* mvFopen(const std::string& path, bool write);
