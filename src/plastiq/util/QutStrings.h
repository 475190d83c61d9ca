#pragma once
// Narrow and wide text in the calling thread's ANSI code page, and string resources.

#include <string>

struct HINSTANCE__;

std::wstring qutToWide(const std::string& narrow);
std::string qutToNarrow(const std::wstring& wide);

// Loads string resource `id` of `module` into `out` (at most 1022 characters; empty
// when the resource is missing) and returns its length.
int qutLoadStringResource(HINSTANCE__* module, unsigned id, std::wstring& out);
