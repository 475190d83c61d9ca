/*
 * Builds a model set's folder from the model-sets folder and the set's name, and finds the parts
 * it loads by default.
 */
#include "plastiq/services/MorvaneModelSet.h"

#include "plastiq/face/KeywordFile.h"
#include "plastiq/services/MorvaneFolders.h"

#include <utility>

MorvaneModelSet::MorvaneModelSet(std::string name) : name_(std::move(name)), folder_(morvaneModelSetsFolder() + name_)
{
    // A name that already ends with a separator gets no second one.
    if (folder_.back() != '\\' && folder_.back() != '/')
        folder_ += '\\';
}

std::vector<std::string> MorvaneModelSet::defaultParts() const
{
    std::vector<std::string> parts;
    QutKeywordFileC keywords;
    // The keyword file's default load is used only when the file loads and names at least one
    // part; otherwise the folder's .tri files are listed.
    if (keywords.load(keywordFile()) && keywords.getDefaultLoad(parts) && !parts.empty())
        return parts;
    morvaneListTriParts(folder_, parts);
    return parts;
}
