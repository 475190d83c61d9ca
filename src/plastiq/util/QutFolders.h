#pragma once
// Folders and files on narrow paths (the system's ANSI code page).

#include <string>
#include <vector>

// Creates every missing folder of `path`; a folder that exists already is no error.
bool qutMakeDirectories(const std::string& path);

// True when `path` names an existing folder.
bool qutIsDirectory(const std::string& path);

// The user's application-data folder (created when missing); empty on failure.
std::string qutAppDataDir();

// Clears `names`, then adds the name (without folder) of every file, not folder, that
// matches `pattern`, in the order the system returns them.
void qutListFiles(const std::string& pattern, std::vector<std::string>& names);

// Clears `names`, then adds every sub-folder of `folder` (empty: the current folder)
// whose name does not start with a full stop.
void qutListSubdirs(const std::string& folder, std::vector<std::string>& names);

// Copies a file; fails when the target exists (files are never overwritten).
bool qutCopyFile(const std::string& existingPath, const std::string& newPath);

// Creates `target` and copies into it the files (not the sub-folders) of `source`;
// false at the first file that cannot be copied.
bool qutCopyDirectory(const std::string& source, const std::string& target);
