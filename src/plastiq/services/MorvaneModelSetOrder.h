#pragma once
// The orderings of model sets and detail textures, apart from the folders they come from.

#include <string>
#include <vector>

// Folder names with every name beginning with "csamDefault" (ignoring case) moved to the front;
// the others keep their order.
std::vector<std::string> morvaneDefaultSetsFirst(const std::vector<std::string>& folders);

// The model-set name a part's full mesh path gives: its folder's name when that folder lies in the
// model-sets folder (whatever the name), or, for a folder elsewhere, when the name is longer than
// four characters and begins with "csam" ignoring case; empty otherwise.
std::string morvaneModelSetNameOfPath(const std::string& meshPath, const std::string& modelSetsFolder);

// File names sorted ascending by base name (bytes; a prefix first); names of equal base name end
// up in the reverse of their listing order.
std::vector<std::string> morvaneSortDetailFiles(const std::vector<std::string>& files);

// A model set as the Change Model Set dialog lists it.
struct MorvaneModelSetChoice {
    std::wstring displayName;
    std::string folder;
};

// Sorted by the lowered display name; of two equal names the one listed later comes first.
std::vector<MorvaneModelSetChoice> morvaneSortModelSetChoices(const std::vector<MorvaneModelSetChoice>& listed);

// The position of the folder equal to `current` ignoring case; -99 when none.
int morvaneFindModelSetChoice(const std::vector<MorvaneModelSetChoice>& choices, const std::string& current);
