/*
 * Reads and writes DWORD and string values in the registry, opening a key for each call and
 * closing it on return. Text is stored as ANSI REG_SZ with a terminating zero, and reads end the
 * text at the first zero byte. Writing, and even deleting, opens the key through creation, so the
 * key exists afterwards.
 */
#include "plastiq/services/MorvaneRegistry.h"

#include "plastiq/util/QutRegistryStore.h"

#include <cstdio>

namespace {

// An open registry key of the settings store, closed when it goes out of scope.
class RegKey {
public:
    bool openForReading(HKEY hive, const std::string& path)
    {
        key_ = qutRegOpenKey(hive, path, KEY_READ);
        return static_cast<bool>(key_);
    }
    // Opens the key, creating it and its missing parents first.
    bool openForWriting(HKEY hive, const std::string& path)
    {
        // RegCreateKeyEx opens the key when it exists and otherwise creates it, with "App
        // Settings" as its class.
        key_ = qutRegCreateKey(hive, path, "App Settings", KEY_ALL_ACCESS, nullptr);
        return static_cast<bool>(key_);
    }
    HKEY get() const { return key_.get(); }

private:
    ScopedRegKey key_;
};

} // namespace

bool morvaneRegReadDword(HKEY hive, const std::string& keyPath, const char* valueName, DWORD* value)
{
    RegKey key;
    if (!key.openForReading(hive, keyPath))
        return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    // A value of another type or size is refused, and *value is left as it was.
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return false;
    *value = data;
    return true;
}

bool morvaneRegWriteDword(HKEY hive, const std::string& keyPath, const char* valueName, DWORD value)
{
    RegKey key;
    return key.openForWriting(hive, keyPath) &&
           RegSetValueExA(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
}

bool morvaneRegReadString(HKEY hive, const std::string& keyPath, const char* valueName, DWORD type,
                          std::vector<char>& bytes)
{
    // bytes starts as a single zero, so every failure below leaves an empty C string.
    bytes.assign(1, '\0');
    RegKey key;
    if (!key.openForReading(hive, keyPath))
        return false;
    DWORD storedType = 0;
    DWORD size = 0;
    // The first query passes no buffer and learns only the type and the size in bytes.
    if (RegQueryValueExA(key.get(), valueName, nullptr, &storedType, nullptr, &size) != ERROR_SUCCESS ||
        storedType != type)
        return false;
    // One spare zero keeps the buffer terminated when the stored data has no terminator of its
    // own.
    std::vector<char> data(size + 1, '\0');
    // If the value grew between the two queries, this query fails and the read returns false.
    if (RegQueryValueExA(key.get(), valueName, nullptr, &storedType, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS ||
        storedType != type)
        return false;
    // Dropping to the returned size removes the spare byte but keeps any terminator that was
    // stored.
    data.resize(size);
    bytes = std::move(data);
    // A value of zero bytes still reads back as one zero byte.
    if (bytes.empty())
        bytes.assign(1, '\0');
    return true;
}

bool morvaneRegWriteString(HKEY hive, const std::string& keyPath, const char* valueName, std::vector<char> bytes,
                           DWORD type)
{
    // A terminator is added only when missing. For example, 'a','b' becomes 'a','b','\0' and 3
    // bytes are written, while 'a','b','\0' is written as it is.
    if (bytes.empty() || bytes.back() != '\0')
        bytes.push_back('\0');
    RegKey key;
    return key.openForWriting(hive, keyPath) &&
           RegSetValueExA(key.get(), valueName, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool morvaneRegReadText(HKEY hive, const std::string& keyPath, const char* valueName, std::string& text)
{
    std::vector<char> bytes;
    if (!morvaneRegReadString(hive, keyPath, valueName, REG_SZ, bytes))
        return false;
    // The text ends at the first zero byte or at the end of the data.
    text.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
    return true;
}

bool morvaneRegWriteText(HKEY hive, const std::string& keyPath, const char* valueName, const std::string& text)
{
    std::vector<char> bytes;
    // The terminator is added here, so morvaneRegWriteString finds it and adds no second one.
    morvaneStringToBytes(text, bytes);
    return morvaneRegWriteString(hive, keyPath, valueName, std::move(bytes), REG_SZ);
}

void morvaneStringToBytes(const std::string& text, std::vector<char>& bytes)
{
    bytes.assign(text.begin(), text.end());
    bytes.push_back('\0');
}

std::string morvaneLightValueName(const char* baseName, int light)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Light%d", light);
    // For example, baseName "Color" with light 2 gives "Light2Color".
    return prefix + std::string(baseName);
}

std::vector<std::string> morvaneRegValueNames(HKEY hive, const std::string& keyPath)
{
    std::vector<std::string> names;
    RegKey key;
    if (!key.openForReading(hive, keyPath))
        return names;
    // Value names are at most 16383 characters.
    std::vector<char> name(16384);
    for (DWORD index = 0;; ++index) {
        // RegEnumValueA overwrites length with the name's length, so it is reset to the buffer
        // size before each call.
        DWORD length = static_cast<DWORD>(name.size());
        // Enumeration ends at ERROR_NO_MORE_ITEMS and at any other error.
        if (RegEnumValueA(key.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The returned length excludes the terminator, so the name is copied without it.
        names.emplace_back(name.data(), length);
    }
    return names;
}

bool morvaneRegDeleteValue(HKEY hive, const std::string& keyPath, const char* valueName)
{
    RegKey key;
    // The key is opened for writing, so a missing key is created even though there is then nothing
    // to delete.
    return key.openForWriting(hive, keyPath) && RegDeleteValueA(key.get(), valueName) == ERROR_SUCCESS;
}
