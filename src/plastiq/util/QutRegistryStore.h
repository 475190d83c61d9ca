#pragma once
// Where the program's registry settings live. Every settings read and write opens its key
// here, below a hive such as HKEY_CURRENT_USER; tests put a scratch key in the hive's place,
// so that no test reads or changes the settings of the user who runs it.

#include "platform/win/ScopedRegKey.h"

#include <string>

// Opens an existing key (RegOpenKeyExA); empty when it is missing or cannot be opened.
ScopedRegKey qutRegOpenKey(HKEY hive, const std::string& path, REGSAM access);

// Opens or creates a key (RegCreateKeyExA, non-volatile, with `keyClass`); `created` (may be
// null) tells whether the key is new. Empty when neither works.
ScopedRegKey qutRegCreateKey(HKEY hive, const std::string& path, const char* keyClass, REGSAM access, bool* created);

// From now on every key below `hive` is opened below `replacement` instead; the caller keeps
// `replacement` open meanwhile. nullptr gives the hive back. Returns the replacement it takes
// over from (nullptr when there was none), so that redirections can nest. For tests.
HKEY qutRegRedirectHive(HKEY hive, HKEY replacement);
