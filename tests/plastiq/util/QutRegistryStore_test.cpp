/*
 * Tests the registry open and create wrappers under a ScratchRegistryKey. The test expects that,
 * while a scratch key lives, the wrappers' reads and writes under HKEY_CURRENT_USER land in that
 * scratch key, and that the scratch key is deleted when it ends. Results are used both as booleans
 * and as ScopedRegKey handles. qutRegCreateKey reports through its out flag whether it made the
 * key.
 */
#include "plastiq/util/QutRegistryStore.h"

#include "support/ScratchRegistryKey.h"
#include "platform/win/ScopedRegKey.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSettingsPath = "SOFTWARE\\PlastiqStoreTest\\3.1";

bool keyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // A missing key and a refused read both count as absent.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // The handle only has to be closed again, which ScopedRegKey does at return.
    const ScopedRegKey opened(key); // asked only whether it opens
    return true;
}

DWORD readDword(HKEY key, const char* name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A failed read is reported as a test failure and returns 0.
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    return value;
}

TEST(QutRegistryStore, OpensNothingMissingAndTellsANewKeyFromAnOldOne)
{
    ScratchRegistryKey scratch;
    // The scratch key starts empty, so the settings path does not exist yet.
    EXPECT_FALSE(qutRegOpenKey(HKEY_CURRENT_USER, kSettingsPath, KEY_READ));

    bool created = false;
    EXPECT_TRUE(qutRegCreateKey(HKEY_CURRENT_USER, kSettingsPath, "App Settings", KEY_ALL_ACCESS, &created));
    EXPECT_TRUE(created);
    EXPECT_TRUE(qutRegCreateKey(HKEY_CURRENT_USER, kSettingsPath, "App Settings", KEY_ALL_ACCESS, &created));
    EXPECT_FALSE(created);
    EXPECT_TRUE(qutRegOpenKey(HKEY_CURRENT_USER, kSettingsPath, KEY_READ));
}

TEST(QutRegistryStore, AScratchKeyTakesEveryWriteAndLeavesNothingBehind)
{
    std::string scratchPath;
    {
        ScratchRegistryKey scratch;
        scratchPath = scratch.path();
        // A null created-flag pointer is passed where the caller does not ask whether the key is
        // new.
        const ScopedRegKey key = qutRegCreateKey(HKEY_CURRENT_USER, kSettingsPath, "", KEY_ALL_ACCESS, nullptr);
        ASSERT_TRUE(key);
        const DWORD value = 0x00ff8040;
        ASSERT_EQ(
            RegSetValueExA(key.get(), "DisplayBG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)),
            ERROR_SUCCESS);

        // Plain RegOpenKeyExA on HKEY_CURRENT_USER does not see the write, so it went only to the
        // scratch key.
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kSettingsPath)) << "the user's own settings are untouched";
        const ScopedRegKey planted = qutRegOpenKey(scratch.key(), kSettingsPath, KEY_READ);
        ASSERT_TRUE(planted);
        EXPECT_EQ(readDword(planted.get(), "DisplayBG"), value);
    }
    // Once the scratch scope ends, its key is gone and the wrappers see the real hive again.
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, scratchPath));
    EXPECT_FALSE(qutRegOpenKey(HKEY_CURRENT_USER, kSettingsPath, KEY_READ)) << "the hive is back";
}

} // namespace
