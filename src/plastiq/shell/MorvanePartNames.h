#pragma once
// Names of model parts as the dialogs show and compare them.

#include <string>

// The DESCRIPTION of the part's keyword file `setFolder` + part + ".qx3d", else the part name
// in the system's code page.
std::wstring morvanePartDisplayName(const std::string& setFolder, const std::string& part);

// Part names are the mesh files' base names: equal when they differ only in letter case.
bool morvaneSamePartName(const std::string& a, const std::string& b);
