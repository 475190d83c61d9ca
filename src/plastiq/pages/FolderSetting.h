#pragma once
// Where a page's file dialog starts, kept by the program's settings: read gives false when unset.

#include <functional>
#include <string>

struct MorvaneFolderSetting {
    std::function<bool(std::string& folder)> read;
    std::function<void(const std::string& folder)> write;
};
