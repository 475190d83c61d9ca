#include "support/ScratchRegistryKey.h"

#include "plastiq/util/QutRegistryStore.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kScratchParent = "Software\\PlastiqTestScratch";

// Tests of one process run one after another; the process id keeps parallel test programs apart.
std::string nextScratchPath()
{
    static int counter = 0;
    return std::string(kScratchParent) + "\\" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

} // namespace

ScratchRegistryKey::ScratchRegistryKey() : path_(nextScratchPath())
{
    HKEY key = nullptr;
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        ADD_FAILURE() << "cannot create the scratch registry key " << path_;
    key_.reset(key);
    previous_ = qutRegRedirectHive(HKEY_CURRENT_USER, key_.get());
}

ScratchRegistryKey::~ScratchRegistryKey()
{
    qutRegRedirectHive(HKEY_CURRENT_USER, previous_);
    key_.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    // Deleted only once no other test program's scratch key is left below it.
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratchParent);
}
