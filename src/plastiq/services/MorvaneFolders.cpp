/*
 * Builds the program's folder paths from the module path, the user's application-data folder and
 * the documents folder. It installs the default model set on first run by copying it from the
 * current directory. It also lists model sets, their display names and their parts. The ordering
 * of sets and choices comes from the model-set-order functions, and folder results are passed
 * through withBackslash.
 */
#include "plastiq/services/MorvaneFolders.h"

#include "common/FilePaths.h"
#include "plastiq/face/KeywordFile.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/services/MorvaneModelSetOrder.h"
#include "plastiq/util/QutFolders.h"
#include "plastiq/util/QutStrings.h"

#include <windows.h>

#include <shlobj.h>

namespace {

// Adds a backslash unless the path already ends in one or a slash. An empty string becomes a
// single backslash.
std::string withBackslash(std::string folder)
{
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        folder += '\\';
    return folder;
}

// Lower-resolution texture files that the default set may lack, and where each comes from.
struct TextureCopy {
    const char* from;
    const char* to;
};
// Each pair is copied once for each of the three extensions, so up to 12 files are filled in.
constexpr TextureCopy lowResolutionCopies[] = {
    {"eyeL_hi", "eyeL_lo"},
    {"eyeR_hi", "eyeR_lo"},
    {"skin_hi", "skin_lo"},
    {"skin_hi", "skin_med"},
};
constexpr const char* textureExtensions[] = {".bmp", ".egt", ".qim"};

} // namespace

std::string morvaneProgramFolder()
{
    char path[512] = {};
    std::string folder;
    std::string base;
    std::string extension;
    // GetModuleFileNameA returns the buffer size when it truncates, so only a length below 512
    // counts as a whole path.
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length > 0 && length < sizeof path) {
        if (!qutSplitPath(path, folder, base, extension))
            folder.clear();
    } else if (GetCurrentDirectoryA(sizeof path, path) - 1 < sizeof path - 1) {
        folder = path;
    }
    // Both sources failed or the path could not be split. The user is told, and the empty string
    // is returned.
    if (folder.empty()) {
        morvaneMessageBox(nullptr, "Unable to get program's location.", "Error", MB_ICONERROR);
        return {};
    }
    return withBackslash(folder);
}

std::string morvaneDataFolder()
{
    return qutAppDataDir() + "\\Morvane\\Plastiq3\\";
}

std::string morvaneModelSetsFolder()
{
    return morvaneDataFolder() + "ModelSets\\";
}

std::string morvaneDetailFolder()
{
    return morvaneDataFolder() + "Detail\\";
}

std::string morvaneDocumentsFolder()
{
    char folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PERSONAL, FALSE))
        return "C:\\";
    return withBackslash(folder);
}

std::string morvaneExamplesFolder()
{
    // The name is relative and checked against the current directory.
    return qutIsDirectory("Examples") ? "Examples" : std::string();
}

void morvaneInstallDefaultModelSet()
{
    const std::string target = MorvaneModelSet("csamDefault").folder();
    // An existing main.qx3d marks the set as installed. In that case nothing is copied, not even
    // the Detail folder.
    if (qutFileExists(target + "main.qx3d"))
        return;
    // The source folders are relative to the current directory, so installation depends on where
    // the program was started.
    qutCopyDirectory("csamDefault", target);
    for (const TextureCopy& copy : lowResolutionCopies)
        for (const char* extension : textureExtensions)
            qutCopyFile(target + copy.from + extension, target + copy.to + extension);
    qutCopyDirectory("Detail", morvaneDetailFolder());
}

void morvaneListModelSets(std::vector<std::string>& names)
{
    qutListSubdirs(morvaneModelSetsFolder(), names);
    names = morvaneDefaultSetsFirst(names);
}

std::wstring morvaneModelSetDisplayName(const std::string& folder)
{
    QutKeywordFileC keywords;
    std::wstring description;
    // The folder name is used when the keyword file does not load or has no DESCRIPTION.
    if (keywords.load(MorvaneModelSet(folder).keywordFile()) && keywords.getString("DESCRIPTION", description))
        return description;
    return qutToWide(folder);
}

int morvaneModelSetChoices(const std::string& current, std::vector<std::wstring>& displayNames,
                           std::vector<std::string>& folders)
{
    displayNames.clear();
    folders.clear();
    std::vector<std::string> listed;
    qutListSubdirs(morvaneModelSetsFolder(), listed);
    std::vector<MorvaneModelSetChoice> choices;
    for (const std::string& folder : listed)
        choices.push_back({morvaneModelSetDisplayName(folder), folder});
    choices = morvaneSortModelSetChoices(choices);
    for (const MorvaneModelSetChoice& choice : choices) {
        displayNames.push_back(choice.displayName);
        folders.push_back(choice.folder);
    }
    // The index refers to the sorted lists just filled, and is -99 when current is not among them.
    return morvaneFindModelSetChoice(choices, current);
}

void morvaneListTriParts(const std::string& folder, std::vector<std::string>& parts)
{
    std::vector<std::string> files;
    // Windows wildcards can also match longer extensions through short names, so each name is
    // checked to end in ".tri" ignoring case. The length test skips a name that is only ".tri".
    qutListFiles(folder + "*.tri", files);
    parts.clear();
    for (const std::string& file : files)
        if (file.size() > 4 && _stricmp(file.c_str() + file.size() - 4, ".tri") == 0)
            parts.push_back(file.substr(0, file.size() - 4));
}

void morvaneListFolder(const std::string& folder, std::vector<std::string>& files)
{
    qutListFiles(withBackslash(folder) + "*", files);
}

bool morvaneShowLoadError(const std::string& text)
{
    // Always returns false, so a loader can return this call directly.
    morvaneMessageBox(nullptr, text, "Doh!", MB_ICONERROR);
    return false;
}
