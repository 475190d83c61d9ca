#include "ScratchRegistry.h"

ScratchRegistry::ScratchRegistry(bool redirect) : redirected_(redirect)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, path);
    RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr);
    if (redirect)
        RegOverridePredefKey(HKEY_CURRENT_USER, scratch_);
}

ScratchRegistry::~ScratchRegistry()
{
    if (redirected_)
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(scratch_);
    RegDeleteTreeA(HKEY_CURRENT_USER, path);
}

void ScratchRegistry::put(const std::string& subKey, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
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
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
