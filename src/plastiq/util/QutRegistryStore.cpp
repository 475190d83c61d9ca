/*
 * Opens registry keys through a mutex-guarded map from hives to replacement keys. Each open or
 * create first looks up its hive in effectiveHive, so a redirection set by qutRegRedirectHive
 * holds for every later call; a hive the map does not hold is used as given.
 */
#include "plastiq/util/QutRegistryStore.h"

#include <map>
#include <mutex>

namespace {

struct Redirections {
    std::mutex lock;
    std::map<HKEY, HKEY> keys;
};

Redirections& redirections()
{
    static Redirections instance;
    return instance;
}

HKEY effectiveHive(HKEY hive)
{
    Redirections& r = redirections();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.keys.find(hive);
    return found == r.keys.end() ? hive : found->second;
}

} // namespace

ScopedRegKey qutRegOpenKey(HKEY hive, const std::string& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(effectiveHive(hive), path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return {};
    return ScopedRegKey(key);
}

ScopedRegKey qutRegCreateKey(HKEY hive, const std::string& path, const char* keyClass, REGSAM access, bool* created)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The class is cast to non-const only because RegCreateKeyExA declares it that way.
    if (RegCreateKeyExA(effectiveHive(hive), path.c_str(), 0, const_cast<char*>(keyClass), REG_OPTION_NON_VOLATILE,
                        access, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return {};
    // `created` is written only on success; an existing key that is opened gives false.
    if (created != nullptr)
        *created = disposition == REG_CREATED_NEW_KEY;
    return ScopedRegKey(key);
}

HKEY qutRegRedirectHive(HKEY hive, HKEY replacement)
{
    Redirections& r = redirections();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.keys.find(hive);
    // The previous replacement is read before the map changes; a null replacement erases the
    // entry, so the hive maps to itself again.
    const HKEY previous = found == r.keys.end() ? nullptr : found->second;
    if (replacement == nullptr)
        r.keys.erase(hive);
    else
        r.keys[hive] = replacement;
    return previous;
}
