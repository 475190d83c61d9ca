/*
 * Tests whether a file opens for reading, and splits a path into folder, base and extension by
 * finding the last separator, the last colon and the last dot.
 */
#include "common/FilePaths.h"

#include "common/CommonCheck.h"

#include <cstdio>

bool qutFileExists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool qutSplitPath(std::string path, std::string& dir, std::string& base, std::string& ext)
{
    const size_t lastSeparator = path.find_last_of("\\/");
    const size_t lastColon = path.rfind(':');
    size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    const size_t afterColon = lastColon == std::string::npos ? 0 : lastColon + 1;
    // For "a/b:c" the name would start at 2 but the colon ends at 4, so the path is refused.
    if (nameStart > 0 && afterColon > nameStart)
        return false;
    // Without a separator the name starts after the drive colon: "C:x.txt" gives dir "C:", base
    // "x" and ext "txt".
    if (nameStart == 0)
        nameStart = afterColon;
    if (nameStart == path.size())
        return false;

    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    if (hasExtension && dot == nameStart)
        return false;
    const size_t baseEnd = hasExtension ? dot : path.size();
    if (!commonCheck(nameStart < baseEnd, CommonCheck::SplitPathBaseOrder))
        return false;
    dir = path.substr(0, nameStart);
    base = path.substr(nameStart, baseEnd - nameStart);
    ext = hasExtension ? path.substr(dot + 1) : std::string();
    return true;
}
