/*
 * Orders model-set folders, detail files and Change Model Set choices, and takes a model-set name
 * from a mesh path. Narrow comparisons lower each byte with tolower, and display names are lowered
 * with towlower before sorting.
 */
#include "plastiq/services/MorvaneModelSetOrder.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

namespace {

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // Equal sizes plus a matching prefix means the whole strings are equal ignoring case.
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

std::string withBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string baseName(const std::string& file)
{
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::wstring lowered(const std::wstring& text)
{
    std::wstring key = text;
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

} // namespace

std::vector<std::string> morvaneDefaultSetsFirst(const std::vector<std::string>& folders)
{
    std::vector<std::string> ordered = folders;
    // stable_partition keeps the order inside both groups. For example, b, csamDefault2, a,
    // CSAMDEFAULT becomes csamDefault2, CSAMDEFAULT, b, a.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const std::string& name) { return startsWithIgnoringCase(name, "csamDefault"); });
    return ordered;
}

std::string morvaneModelSetNameOfPath(const std::string& meshPath, const std::string& modelSetsFolder)
{
    // For "C:\sets\csamFoo\head.tri", the parent is "C:\sets\csamFoo", the folder is "csamFoo" and
    // the container is "C:\sets\". A separator at position 0 leaves no folder, so the result is
    // empty.
    const size_t nameStart = meshPath.find_last_of("\\/");
    if (nameStart == std::string::npos || nameStart == 0)
        return {};
    const std::string parent = meshPath.substr(0, nameStart);
    // The colon counts as a break, so "D:csamX\a.tri" gives the folder "csamX" under the container
    // "D:".
    const size_t folderStart = parent.find_last_of("\\/:");
    const std::string folder = folderStart == std::string::npos ? parent : parent.substr(folderStart + 1);
    const std::string container = folderStart == std::string::npos ? std::string() : parent.substr(0, folderStart + 1);
    // The container keeps its trailing separator, so it matches only a model-sets folder that also
    // ends with one. Slashes are unified first.
    if (!folder.empty() && equalIgnoringCase(withBackslashes(container), withBackslashes(modelSetsFolder)))
        return folder;
    // Length above four excludes a folder named only "csam".
    if (folder.size() > 4 && startsWithIgnoringCase(folder, "csam"))
        return folder;
    return {};
}

std::vector<std::string> morvaneSortDetailFiles(const std::vector<std::string>& files)
{
    // Insertion before every earlier name not less than this one: stable for distinct names,
    // reversed for equal ones.
    std::vector<std::string> sorted;
    for (const std::string& file : files) {
        const std::string key = baseName(file);
        // For b.bmp, a.bmp, a.egt: a.bmp goes before b.bmp, then a.egt goes before a.bmp, giving
        // a.egt, a.bmp, b.bmp. Base names are recomputed on every comparison.
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&](const std::string& placed) { return !(baseName(placed) < key); });
        sorted.insert(at, file);
    }
    return sorted;
}

std::vector<MorvaneModelSetChoice> morvaneSortModelSetChoices(const std::vector<MorvaneModelSetChoice>& listed)
{
    std::vector<MorvaneModelSetChoice> sorted;
    std::vector<std::wstring> keys;
    for (const MorvaneModelSetChoice& choice : listed) {
        const std::wstring key = lowered(choice.displayName);
        // lower_bound finds the first key not less than this one, so a later equal name lands in
        // front. Keys and sorted are inserted at the same index and stay parallel.
        const size_t at = static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), choice);
    }
    return sorted;
}

int morvaneFindModelSetChoice(const std::vector<MorvaneModelSetChoice>& choices, const std::string& current)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (equalIgnoringCase(choices[i].folder, current))
            return static_cast<int>(i);
    // -99 is the not-found value that callers of the choice list receive.
    return -99;
}
