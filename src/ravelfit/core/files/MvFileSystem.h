#pragma once

#include <string>
#include <vector>

// File-system functions on UTF-8 paths; each calls the wide Windows function with the UTF-16
// form. Failed Windows calls throw MvException with the operation's message and the path, then
// "Windows has reported an error" with the system's text.

// True when the file opens for reading (and closes cleanly); never throws, reports nothing.
bool mvFileReadable(const std::string& path);

std::string mvExecutablePath();
// The folder of mvExecutablePath, with its trailing separator.
std::string mvExecutableDir();
// The all-users application-data folder, followed by a backslash.
std::string mvAllUsersDataDir();
// <all users data>\top\sub\, both folders created when missing.
std::string mvAppDataDir(const std::string& top, const std::string& sub);
std::string mvCurrentDirectory();
bool mvSetCurrentDirectory(const std::string& path);
// Saves the current directory in saved (which must be empty), creates directory and makes it
// current; an empty directory name does nothing.
void mvPushDirectory(const std::string& directory, std::string& saved);

// True when created, false when it already exists; throws on any other failure.
bool mvCreateDirectory(const std::string& path);
void mvRemoveDirectory(const std::string& path);
void mvDeleteFile(const std::string& path);
// Clears the attributes first, so a read-only file can go too.
void mvDeleteFileForce(const std::string& path);
// Names (without the folder) of the files and of the sub-folders other than "." and "..",
// in the order the system lists them; a folder that cannot be listed gives two empty lists.
void mvDirectoryContents(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders);
// Deletes the folder with everything in it. A junction or a folder link inside the tree is
// removed as a link: whatever it points to, outside the tree, is never entered.
void mvDeleteDirectoryTree(const std::string& folder);
bool mvIsDirectory(const std::string& path);

// The whole file, bytes unconverted.
std::string mvLoadTextFile(const std::string& path);
bool mvFilesEqual(const std::string& pathA, const std::string& pathB);
