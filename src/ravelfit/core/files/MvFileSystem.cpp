/*
 * Wraps Windows file system calls for UTF-8 paths. It covers the executable, all-users data and
 * current directories, directory creation, removal and recursive deletion, and whole-file loading
 * and comparison. Most failures throw MvException through mvThrowWindowsError, which adds the
 * system's text for the last error. mvFileReadable, mvSetCurrentDirectory and an already existing
 * directory report through their results instead. listEntries is the single directory scan, shared
 * by listing and tree deletion.
 */
#include "ravelfit/core/files/MvFileSystem.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"
#include "ravelfit/core/text/MvPathText.h"
#include "ravelfit/core/text/MvText.h"
#include "platform/win/ScopedFindHandle.h"

#include <boost/filesystem/operations.hpp>
#include <iterator>
#include <windows.h>
#include <shlobj.h>

namespace {

// Same length as MAX_PATH; the executable and current-directory queries use this fixed buffer.
const DWORD pathBufferLength = 260;

struct DirectoryEntry {
    std::string name;
    bool isFolder;
    bool isLink;
};

std::vector<DirectoryEntry> listEntries(const std::string& folder)
{
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAW found;
    const ScopedFindHandle search(FindFirstFileW(mvUtf8ToWide(folder + "/*").c_str(), &found));
    if (!search)
        return entries;
    do {
        const std::wstring name = found.cFileName;
        // Skipping the self and parent entries keeps the recursive deletion from looping or
        // climbing upward.
        if (name == L"." || name == L"..")
            continue;
        // A linked folder is a reparse point with the directory attribute, so it has both isFolder
        // and isLink set.
        entries.push_back({mvWideToUtf8(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileW(search.get(), &found));
    return entries;
}

} // namespace

bool mvFileReadable(const std::string& path)
{
    MvIfstream file;
    if (!file.open(path, std::ios::in, false))
        return false;
    file.close();
    // good() after close also catches a failing close, which sets failbit.
    return file.good();
}

std::string mvExecutablePath()
{
    wchar_t buffer[pathBufferLength];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, pathBufferLength);
    return mvWideToUtf8(std::wstring(buffer, length));
}

std::string mvExecutableDir()
{
    return mvSplitPath(mvExecutablePath()).directory;
}

std::string mvAllUsersDataDir()
{
    wchar_t buffer[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, buffer)))
        mvThrowWindowsError("Unable to retrieve an all-users application data directory", "");
    // The trailing backslash lets callers append a name directly.
    return mvWideToUtf8(buffer) + "\\";
}

std::string mvAppDataDir(const std::string& top, const std::string& sub)
{
    // Each level is created on its own, and an existing one returns false without error. Top "A"
    // and sub "B" give "<all-users data>\A\B\".
    std::string folder = mvAllUsersDataDir() + top;
    mvCreateDirectory(folder);
    folder += "\\" + sub;
    mvCreateDirectory(folder);
    return folder + "\\";
}

std::string mvCurrentDirectory()
{
    wchar_t buffer[pathBufferLength];
    const DWORD length = GetCurrentDirectoryW(pathBufferLength, buffer);
    if (length == 0)
        mvThrowWindowsError("Unable to get current directory", "");
    // A longer path does not fit: the call then returns the size it needs, not the text.
    if (length >= pathBufferLength)
        mvThrow("Unable to get current directory");
    return mvWideToUtf8(std::wstring(buffer, length));
}

bool mvSetCurrentDirectory(const std::string& path)
{
    return SetCurrentDirectoryW(mvUtf8ToWide(path).c_str()) != 0;
}

void mvPushDirectory(const std::string& directory, std::string& saved)
{
    // An empty directory means staying where we are, and saved is left untouched.
    if (directory.empty())
        return;
    // saved must be empty, so a second push cannot overwrite the directory an earlier push saved.
    mvCheckInternal(saved.empty(), mvid::pushDirectorySaved);
    saved = mvCurrentDirectory();
    mvCreateDirectory(directory);
    mvSetCurrentDirectory(directory);
}

bool mvCreateDirectory(const std::string& path)
{
    // The new folder takes the attributes of the current one.
    if (CreateDirectoryExW(L".", mvUtf8ToWide(path).c_str(), nullptr))
        return true;
    // An existing path returns false instead of throwing, so repeated creation is harmless.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    mvThrowWindowsError("Unable to create directory", path);
}

void mvRemoveDirectory(const std::string& path)
{
    if (!RemoveDirectoryW(mvUtf8ToWide(path).c_str()))
        mvThrowWindowsError("Unable to remove directory", path);
}

void mvDeleteFile(const std::string& path)
{
    if (!DeleteFileW(mvUtf8ToWide(path).c_str()))
        mvThrowWindowsError("Unable to delete file", path);
}

void mvDeleteFileForce(const std::string& path)
{
    const std::wstring wide = mvUtf8ToWide(path);
    // The attributes are read first so that a missing file fails with its own message. Setting
    // FILE_ATTRIBUTE_NORMAL clears read-only, which would otherwise block DeleteFileW.
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
        mvThrowWindowsError("Unable to read attributes of file", path);
    if (!SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL))
        mvThrowWindowsError("Unable to modify attributes of file to allow delete", path);
    mvDeleteFile(path);
}

void mvDirectoryContents(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders)
{
    files.clear();
    folders.clear();
    // Linked folders land in folders, since isLink is ignored here.
    for (const DirectoryEntry& entry : listEntries(folder))
        (entry.isFolder ? folders : files).push_back(entry.name);
}

void mvDeleteDirectoryTree(const std::string& folder)
{
    const std::vector<DirectoryEntry> entries = listEntries(folder);
    // Subfolders go first, then files, then the folder itself, because RemoveDirectoryW only
    // removes an empty folder.
    for (const DirectoryEntry& entry : entries)
        if (entry.isFolder) {
            const std::string path = folder + "/" + entry.name;
            // Removing a folder link removes the link alone; recursing would empty its target.
            if (entry.isLink)
                mvRemoveDirectory(path);
            else
                mvDeleteDirectoryTree(path);
        }
    for (const DirectoryEntry& entry : entries)
        if (!entry.isFolder)
            mvDeleteFileForce(folder + "/" + entry.name);
    mvRemoveDirectory(folder);
}

bool mvIsDirectory(const std::string& path)
{
    return boost::filesystem::is_directory(boost::filesystem::path(mvUtf8ToWide(path)));
}

std::string mvLoadTextFile(const std::string& path)
{
    MvIfstream file;
    file.open(path, std::ios::binary, false);
    // A file that cannot be opened counts as an internal error, with the path as info.
    mvCheckInternal(file.good(), mvid::loadTextFileOpen, path);
    // Binary mode returns the bytes unchanged, with no line-end translation.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool mvFilesEqual(const std::string& pathA, const std::string& pathB)
{
    // Both files are loaded whole and compared byte for byte; a missing file throws rather than
    // comparing unequal.
    return mvLoadTextFile(pathA) == mvLoadTextFile(pathB);
}
