// Bringing the face model up: the start-up model set, parts named on the command line, the
// detail textures, and what the next start should find again.

#include "plastiq/shell/MorvaneMainWin.h"

#include "common/FilePaths.h"
#include "common/LastError.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/services/MorvaneModelSetOrder.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/util/QutFolders.h"

namespace {

std::string fullPath(const std::string& path)
{
    char full[MAX_PATH * 2] = {};
    // GetFullPathNameA returns 0 on failure, or the size it needs when the buffer is too small. In
    // both cases the path is kept as it was given.
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : path;
}

} // namespace

void MorvaneMainWinC::setModelSetFile(const std::string& path)
{
    // The keyword file of the set goes to the left pane's display.
    leftPane_.display().loadModelInfo(path);
}

bool MorvaneMainWinC::loadControlFile(const std::string& path)
{
    return model_.loadControls(path);
}

bool MorvaneMainWinC::addPartFromTri(const std::string& base)
{
    // base has no extension. Only the first part that loads decides the current model set, using
    // base + ".tri".
    if (!model_.addPartFromBase(base))
        return false;
    if (model_.partCount() == 1)
        rememberModelSetFolder(base + ".tri");
    return true;
}

void MorvaneMainWinC::rememberModelSetFolder(const std::string& meshPath)
{
    // The set's name is derived from the full mesh path relative to the model-sets folder.
    currentModelSet_ = morvaneModelSetNameOfPath(fullPath(meshPath), morvaneModelSetsFolder());
}

bool MorvaneMainWinC::loadPart(const std::string& tri, const std::string& egm, const std::string& texture,
                               const std::string& egt, const std::string& keywords, const std::string& grid, bool quiet)
{
    // An empty mesh path fails without any message, even when quiet is false.
    if (tri.empty())
        return false;
    if (!qutFileExists(tri)) {
        if (!quiet)
            morvaneMessageBox(nullptr, "File \"" + tri + "\" not found.", "Error", MB_ICONERROR);
        return false;
    }
    if (model_.addPart({tri, egm, texture, egt, keywords, grid})) {
        if (model_.partCount() == 1)
            rememberModelSetFolder(tri);
        return true;
    }
    if (!quiet) {
        std::string text;
        if (!lastErrorText(text))
            morvaneMessageBox(nullptr, text, "Error", MB_ICONERROR);
        // The stored error is cleared only when quiet is false. A quiet failure leaves it for a
        // later reader.
        lastErrorClear();
    }
    return false;
}

bool MorvaneMainWinC::findLastModelSet(std::string& name, std::vector<std::string>& parts)
{
    std::string last;
    if (!morvaneReadLastModelSet(last))
        return false;
    const MorvaneModelSet set(last);
    // Fails when the name cannot be read, is empty, or its folder no longer exists. Past this
    // point the name is non-empty, so the function returns true even when no stored part survives.
    if (last.empty() || !qutIsDirectory(set.folder()))
        return false;
    name = last;
    std::vector<std::string> stored;
    morvaneReadVisibleParts(stored);
    parts.clear();
    for (const std::string& part : stored)
        if (qutFileExists(set.partBase(part) + ".tri"))
            parts.push_back(part);
    return !name.empty() || !parts.empty();
}

bool MorvaneMainWinC::loadStartupModelSet()
{
    morvaneInstallDefaultModelSet();
    // qd.ctl is looked up by a relative path, so it is found in the current directory.
    if (!qutFileExists("qd.ctl"))
        return morvaneShowLoadError("Could not find file: qd.ctl");
    if (!model_.loadControls("qd.ctl"))
        return morvaneShowLoadError("Unable to read file: qd.ctl");

    std::vector<std::string> candidates;
    morvaneListModelSets(candidates);
    std::string last;
    std::vector<std::string> lastParts;
    if (findLastModelSet(last, lastParts))
        candidates.insert(candidates.begin(), last);

    // A candidate that yields no part gives way to the next one, so one broken set cannot keep
    // the program from starting.
    for (size_t i = 0; i < candidates.size() && model_.partCount() == 0; ++i) {
        const MorvaneModelSet set(candidates[i]);
        if (qutFileExists(set.keywordFile()))
            setModelSetFile(set.keywordFile());
        const std::vector<std::string> defaultParts = set.defaultParts();
        // For the last set, its stored visible parts are tried first. Its default parts are loaded
        // only when none of the stored parts loads.
        if (i == 0 && !last.empty())
            for (const std::string& part : lastParts)
                addPartFromTri(set.partBase(part));
        if (model_.partCount() == 0)
            for (const std::string& part : defaultParts)
                addPartFromTri(set.partBase(part));
        // Errors left by failed part loads are cleared so that they do not surface later as
        // someone else's error.
        lastErrorClear();
    }
    // With no candidates at all this still returns true with zero parts, and run then stops with
    // "Model data not loaded!".
    if (!candidates.empty() && model_.partCount() == 0)
        return morvaneShowLoadError("No model set data is available.");
    collectDetailTextures();
    return true;
}

void MorvaneMainWinC::collectDetailTextures()
{
    const std::string folder = morvaneDetailFolder();
    std::vector<std::string> files;
    morvaneListFolder(folder, files);
    // Files are added in the order morvaneSortDetailFiles returns them. A file that fails is
    // skipped and its error is cleared.
    for (const std::string& file : morvaneSortDetailFiles(files))
        if (!model_.addDetailTexture(folder + file))
            lastErrorClear();
}

void MorvaneMainWinC::saveModelSetState()
{
    // What is written here is read back by findLastModelSet on the next start.
    morvaneWriteLastModelSet(currentModelSet_);
    std::vector<std::string> parts;
    model_.listPartNames(parts);
    morvaneWriteVisibleParts(parts);
}
