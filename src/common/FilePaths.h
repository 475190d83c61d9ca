#pragma once
// Splitting file paths and testing files, on narrow paths in the system's code page.

#include <string>

// Whether the file can be opened for reading (it is closed again).
bool qutFileExists(const std::string& path);

// Splits a path into its folder (with the trailing separator or drive colon), its base
// name and its extension (after the last full stop of the name, without the dot).
// False for a path without a name ("dir/"), a name that is only an extension
// (".txt"), and a colon after the last separator.
bool qutSplitPath(std::string path, std::string& dir, std::string& base, std::string& ext);
