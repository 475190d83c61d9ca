#pragma once
// The program's folders, the first-run installation of the default model set and the listing of
// model sets. Every folder value ends with a backslash.

#include <string>
#include <vector>

// The folder of the running program (the current directory when the module path cannot be
// had); on failure a message box and an empty string.
std::string morvaneProgramFolder();
// The user's application-data folder + "\Morvane\Plastiq3\". Asking makes no folder: the
// installation of the default model set makes those it fills.
std::string morvaneDataFolder();
std::string morvaneModelSetsFolder();
std::string morvaneDetailFolder();
// The user's documents folder; "C:\" when it cannot be had.
std::string morvaneDocumentsFolder();
// "Examples" when such a folder exists in the current directory, else empty.
std::string morvaneExamplesFolder();

// Copies what is missing of the current directory's "csamDefault" and "Detail" folders into the
// data folder and fills the missing lower-resolution texture files from the high-resolution ones.
// Nothing is overwritten; failures are skipped.
void morvaneInstallDefaultModelSet();

// The sub-folders of the model-sets folder, the default sets first.
void morvaneListModelSets(std::vector<std::string>& names);
// DESCRIPTION of the set's "main.qx3d", else the folder name (widened with the ANSI code page).
std::wstring morvaneModelSetDisplayName(const std::string& folder);
// Every set sorted by display name; the position of `current`, -99 when it is not there.
int morvaneModelSetChoices(const std::string& current, std::vector<std::wstring>& displayNames,
                           std::vector<std::string>& folders);

// The base names of the "*.tri" files of `folder` (ending with a separator), and every file name
// of a folder, in the order the system lists them.
void morvaneListTriParts(const std::string& folder, std::vector<std::string>& parts);
void morvaneListFolder(const std::string& folder, std::vector<std::string>& files);

// A start-up model-set error: a box captioned "Doh!"; returns false.
bool morvaneShowLoadError(const std::string& text);
