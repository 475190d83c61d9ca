#pragma once
// The small access layer under every setting: one value of one key per call. A read that
// fails leaves the caller's default alone; reads never create keys and open them for reading
// only, so looking at a setting changes nothing in the registry.

#include <windows.h>

#include <string>
#include <vector>

// Reads a REG_DWORD of exactly 4 bytes; a value of another type or size is not read.
bool morvaneRegReadDword(HKEY hive, const std::string& keyPath, const char* valueName, DWORD* value);
bool morvaneRegWriteDword(HKEY hive, const std::string& keyPath, const char* valueName, DWORD value);

// Reads a value of type `type` (REG_SZ or REG_MULTI_SZ) into `bytes`; a value of another type is
// not read. `bytes` holds one zero byte when nothing was read.
bool morvaneRegReadString(HKEY hive, const std::string& keyPath, const char* valueName, DWORD type,
                          std::vector<char>& bytes);
// Writes the bytes with a zero byte appended when they do not end with one.
bool morvaneRegWriteString(HKEY hive, const std::string& keyPath, const char* valueName, std::vector<char> bytes,
                           DWORD type);

// A REG_SZ value as text, ending at its first zero byte.
bool morvaneRegReadText(HKEY hive, const std::string& keyPath, const char* valueName, std::string& text);
bool morvaneRegWriteText(HKEY hive, const std::string& keyPath, const char* valueName, const std::string& text);

// The text's characters and a terminating zero.
void morvaneStringToBytes(const std::string& text, std::vector<char>& bytes);

// "Light%d" with the index, then the base name.
std::string morvaneLightValueName(const char* baseName, int light);

// The names of every value of the key, in the order the system enumerates them; empty when the
// key does not exist.
std::vector<std::string> morvaneRegValueNames(HKEY hive, const std::string& keyPath);
// Deletes one value of an existing key.
bool morvaneRegDeleteValue(HKEY hive, const std::string& keyPath, const char* valueName);
