#pragma once
// A fresh registry key that stands in for HKEY_CURRENT_USER while it lives: every settings key
// the program opens through its registry store lands below it, and the whole tree is deleted at
// the end, so tests neither see nor change the settings of the user who runs them. Scratch keys
// nest: when one ends, the one it stood in for (the executable's own) takes over again.

#include "platform/win/ScopedRegKey.h"

#include <string>

class ScratchRegistryKey {
public:
    ScratchRegistryKey();
    ~ScratchRegistryKey();
    ScratchRegistryKey(const ScratchRegistryKey&) = delete;
    ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

    // The scratch key, for reading back what the program wrote and planting values.
    HKEY key() const { return key_.get(); }
    // Its path below the real HKEY_CURRENT_USER.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    ScopedRegKey key_;
    HKEY previous_ = nullptr;
};
