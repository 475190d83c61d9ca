/*
 * Gives a test an emptied key at `path` under HKEY_CURRENT_USER. When asked, it maps this
 * process's HKEY_CURRENT_USER onto that key, so the static put and keyExists helpers then work
 * inside it. The destructor removes that mapping before deleting the tree.
 */
#include "ScratchRegistry.h"

ScratchRegistry::ScratchRegistry(bool redirect) : redirected_(redirect)
{
    // Clears whatever the key still holds, so each test starts from an empty key.
    RegDeleteTreeA(HKEY_CURRENT_USER, path);
    HKEY created = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
    scratch_.reset(created);
    // RegOverridePredefKey changes HKEY_CURRENT_USER for this process only.
    if (redirect)
        RegOverridePredefKey(HKEY_CURRENT_USER, scratch_.get());
}

ScratchRegistry::~ScratchRegistry()
{
    if (redirected_)
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    // Closed before the tree goes, while HKEY_CURRENT_USER is the real one again.
    scratch_.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, path);
}

void ScratchRegistry::put(const std::string& subKey, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY created = nullptr;
    // Creates any missing keys along `subKey`.
    RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
    const ScopedRegKey key(created);
    RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size);
}

void ScratchRegistry::putText(const std::string& subKey, const char* name, const std::string& text)
{
    put(subKey, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void ScratchRegistry::putDword(const std::string& subKey, const char* name, DWORD value)
{
    put(subKey, name, REG_DWORD, &value, sizeof value);
}

bool ScratchRegistry::keyExists(const std::string& subKey)
{
    HKEY key = nullptr;
    // Any failure to open, including denied access, reads as absent.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const ScopedRegKey opened(key); // asked only whether it opens
    return true;
}
