#pragma once
// Keeps the process's current directory across a dialog that may change it (file listings,
// model loading).

#include <windows.h>

class MorvaneWorkingFolderKeeper {
public:
    MorvaneWorkingFolderKeeper() { kept_ = GetCurrentDirectoryW(MAX_PATH, folder_) - 1 < MAX_PATH - 1; }
    ~MorvaneWorkingFolderKeeper()
    {
        if (kept_)
            SetCurrentDirectoryW(folder_);
    }
    MorvaneWorkingFolderKeeper(const MorvaneWorkingFolderKeeper&) = delete;
    MorvaneWorkingFolderKeeper& operator=(const MorvaneWorkingFolderKeeper&) = delete;

private:
    wchar_t folder_[MAX_PATH] = {};
    bool kept_ = false;
};
