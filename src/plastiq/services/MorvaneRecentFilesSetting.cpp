// The recent-file list: one text value per face, file1 the most recent.

#include "plastiq/services/MorvaneRegistry.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/util/QutRegistryStore.h"

#include <cstdio>

bool morvaneReadRecentFiles(std::vector<std::string>& files)
{
    files.clear();
    const ScopedRegKey key = qutRegOpenKey(HKEY_CURRENT_USER, morvane_keys::recentFiles, KEY_READ);
    if (!key)
        return false;
    // Names are file1..file9; a longer name does not fit the 20-character buffer and ends the
    // list there, as does a value that is not text.
    for (DWORD index = 0;; ++index) {
        char name[20];
        DWORD length = sizeof name;
        if (RegEnumValueA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::string path;
        if (!morvaneRegReadText(HKEY_CURRENT_USER, morvane_keys::recentFiles, name, path))
            break;
        files.push_back(path);
    }
    return true;
}

void morvaneWriteRecentFiles(const std::vector<std::string>& files)
{
    for (const std::string& name : morvaneRegValueNames(HKEY_CURRENT_USER, morvane_keys::recentFiles))
        morvaneRegDeleteValue(HKEY_CURRENT_USER, morvane_keys::recentFiles, name.c_str());
    for (size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", "file", static_cast<int>(i + 1));
        if (!morvaneRegWriteText(HKEY_CURRENT_USER, morvane_keys::recentFiles, name, files[i]))
            break;
    }
}
