// Every program-side window test executable keeps the program's settings in a scratch key of its
// own for its whole run: the build's Wine prefix is also where tools/run.sh starts the real
// program, which must come up with the user's settings (or the defaults), never what a test left.
// At the end the executable checks that the program's settings in the real HKEY_CURRENT_USER are
// exactly as they were before it started.

#include "support/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgramSettings = "Software\\Orrintal";

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const StoredValue& other) const { return type == other.type && data == other.data; }
};

// "key path|value name" for each value below the key, and "key path" alone for each key.
using RegistryTree = std::map<std::string, StoredValue>;

void readTree(const std::string& path, RegistryTree& tree)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    const ScopedRegKey key(opened);
    tree[path] = {};
    char name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        DWORD dataSize = 0;
        if (RegEnumValueA(key.get(), index, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS)
            break;
        StoredValue value{type, std::vector<BYTE>(dataSize)};
        nameSize = sizeof name;
        RegEnumValueA(key.get(), index, name, &nameSize, nullptr, nullptr, value.data.data(), &dataSize);
        tree[path + "|" + name] = std::move(value);
    }
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key.get(), index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        readTree(path + "\\" + name, tree);
    }
}

RegistryTree programSettings()
{
    RegistryTree tree;
    readTree(kProgramSettings, tree);
    return tree;
}

class ScratchRegistryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        before_ = programSettings();
        scratch_.emplace();
    }

    void TearDown() override
    {
        scratch_.reset();
        const RegistryTree after = programSettings();
        for (const auto& [name, value] : after) {
            const auto found = before_.find(name);
            if (found == before_.end())
                ADD_FAILURE() << "the tests added " << name << " to the real HKEY_CURRENT_USER";
            else if (!(found->second == value))
                ADD_FAILURE() << "the tests changed " << name << " in the real HKEY_CURRENT_USER";
        }
        for (const auto& entry : before_)
            if (after.count(entry.first) == 0)
                ADD_FAILURE() << "the tests deleted " << entry.first << " from the real HKEY_CURRENT_USER";
    }

private:
    RegistryTree before_;
    std::optional<ScratchRegistryKey> scratch_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ScratchRegistryEnvironment);

} // namespace
