/*
 * Wraps the narrow Win32 calls for making, listing and copying folders and files. Listing goes
 * through forEachMatch, which holds the find handle in a ScopedFindHandle; qutListFiles and
 * qutListSubdirs keep or drop its entries by the directory attribute. qutMakeDirectories steps
 * through the path with qutPathNextPart and creates each prefix in turn, and qutCopyDirectory
 * calls qutMakeDirectories, qutListFiles and qutCopyFile in that order.
 */
#include "plastiq/util/QutFolders.h"

#include "plastiq/util/QutPathParts.h"
#include "platform/win/ScopedFindHandle.h"

#include <windows.h>
#include <shlobj.h>

namespace {

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

bool createFolder(const std::string& path)
{
    // A folder that already exists counts as success, so prefixes that are already there do not
    // stop qutMakeDirectories.
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Calls `visit` with each entry that matches `pattern`.
template <typename Visit>
void forEachMatch(const std::string& pattern, Visit visit)
{
    WIN32_FIND_DATAA found;
    const ScopedFindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (!search)
        return;
    // A do-while loop, because FindFirstFileA has already filled `found` with the first match.
    do
        visit(found);
    while (FindNextFileA(search.get(), &found));
}

bool isFolder(const WIN32_FIND_DATAA& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool qutMakeDirectories(const std::string& path)
{
    const char* text = path.c_str();
    // A colon anywhere in the path, or a separator at its start, marks the path as absolute.
    const bool absolute = path.find(':') != std::string::npos || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
    // The root of an absolute path (drive or network share) is never created.
    const char* position = text;
    if (absolute) {
        // When nothing follows the root, as in "C:\", there is nothing to create and the call
        // succeeds.
        position = qutPathNextPart(text);
        if (!position)
            return true;
    }
    // Each prefix up to and including the next separator is created: for "a\b\c" that is "a\" and
    // then "a\b\"; the loop stops before the last part.
    while (const char* next = qutPathNextPart(position)) {
        if (!createFolder(std::string(text, next)))
            return false;
        position = next;
    }
    // The last part is created with the whole path; the tail is empty only for an empty path,
    // which creates nothing and succeeds.
    if (*position && !createFolder(path))
        return false;
    return true;
}

bool qutIsDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string qutAppDataDir()
{
    char folder[MAX_PATH] = {};
    // With CSIDL_FLAG_CREATE the shell creates the folder when it is missing; on failure the
    // result is an empty string.
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder)))
        return {};
    return folder;
}

void qutListFiles(const std::string& pattern, std::vector<std::string>& names)
{
    names.clear();
    forEachMatch(pattern, [&](const WIN32_FIND_DATAA& entry) {
        if (!isFolder(entry))
            names.emplace_back(entry.cFileName);
    });
}

void qutListSubdirs(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    // A separator is added only when it is missing, so "a" and "a\" both give the pattern "a\*.*".
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (!endsWithSeparator(pattern))
        pattern += '\\';
    pattern += "*.*";
    forEachMatch(pattern, [&](const WIN32_FIND_DATAA& entry) {
        // The full-stop test also drops the "." and ".." entries that a folder listing returns.
        if (isFolder(entry) && entry.cFileName[0] != '.')
            names.emplace_back(entry.cFileName);
    });
}

bool qutCopyFile(const std::string& existingPath, const std::string& newPath)
{
    return CopyFileA(existingPath.c_str(), newPath.c_str(), TRUE) != 0;
}

bool qutCopyDirectory(const std::string& source, const std::string& target)
{
    if (!qutMakeDirectories(target))
        return false;
    std::vector<std::string> names;
    // Only files are listed, so sub-folders are not copied; after a failure, the files copied so
    // far stay in target.
    qutListFiles(source + "\\*.*", names);
    for (const std::string& name : names)
        if (!qutCopyFile(source + "\\" + name, target + "\\" + name))
            return false;
    return true;
}
