#pragma once
// A registry key of the test's own under HKEY_CURRENT_USER, deleted at both ends of the test. While
// `redirect` is on, HKEY_CURRENT_USER of this process is the scratch key, so the program's settings
// land there and never meet those of a program run.

#include "platform/win/ScopedRegKey.h"

#include <windows.h>

#include <string>

class ScratchRegistry {
public:
    explicit ScratchRegistry(bool redirect);
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    // Path of the scratch key below the real HKEY_CURRENT_USER.
    static constexpr const char* path = "Software\\PlastiqShellTests";

    // Stores a value with exactly these bytes, type and name below `subKey` (relative to the key
    // that HKEY_CURRENT_USER is at the time).
    static void put(const std::string& subKey, const char* name, DWORD type, const void* data, DWORD size);
    static void putText(const std::string& subKey, const char* name, const std::string& text);
    static void putDword(const std::string& subKey, const char* name, DWORD value);
    static bool keyExists(const std::string& subKey);

private:
    ScopedRegKey scratch_;
    bool redirected_;
};
