#include "OffscreenOpenGlWindows.h"

#include "plastiq/image/QimBmpFile.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// An entry that only Wine's system DLLs export, or null. The detour through a pointer to void
// tells the compiler that the function type differs from GetProcAddress's on purpose.
template <typename Function>
Function wineEntry(const char* module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name)));
}

// Wine runs programs of the host system through an entry of its ntdll; Windows has none, and
// then nothing is pictured.
bool runHostProgram(std::vector<std::string> arguments)
{
    using UnixSpawn = LONG(CDECL*)(char* const argv[], int wait);
    static const auto spawn = wineEntry<UnixSpawn>("ntdll.dll", "__wine_unix_spawnvp");
    if (spawn == nullptr)
        return false;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), TRUE) == 0;
}

// A temporary file that both this program and the host's programs can name; removed at the end.
class HostScratchFile {
public:
    HostScratchFile()
    {
        char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
        if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "gl", 0, name) == 0)
            return;
        path_ = name;
        using UnixFileName = char*(CDECL*)(const WCHAR* dosName);
        const auto unixName = wineEntry<UnixFileName>("kernel32.dll", "wine_get_unix_file_name");
        const std::wstring wide(path_.begin(), path_.end()); // the temporary folder's name is ASCII
        if (char* converted = unixName != nullptr ? unixName(wide.c_str()) : nullptr) {
            hostPath_ = converted;
            HeapFree(GetProcessHeap(), 0, converted);
        }
    }
    ~HostScratchFile()
    {
        if (!path_.empty())
            DeleteFileA(path_.c_str());
    }
    HostScratchFile(const HostScratchFile&) = delete;
    HostScratchFile& operator=(const HostScratchFile&) = delete;

    bool usable() const { return !hostPath_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& hostPath() const { return hostPath_; }

private:
    std::string path_;
    std::string hostPath_;
};

// In the listing of the X window tree, Wine's OpenGL windows are the children of a 1x1 window at
// -1,-1 that never shows; each line ends in the window's geometry and its place on the root:
//      0x800039 (has no name): ()  1x1+-1+-1  +-1+-1
//         1 child:
//         0x80003b (has no name): ()  300x300+0+0  +-1+-1
std::vector<OffscreenOpenGlWindow> parseWindowTree(std::istream& tree)
{
    std::vector<OffscreenOpenGlWindow> found;
    size_t parentIndent = std::string::npos;
    for (std::string line; std::getline(tree, line);) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        if (parentIndent != std::string::npos && indent <= parentIndent)
            parentIndent = std::string::npos;
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.size() < 3 || words.front().rfind("0x", 0) != 0)
            continue;
        const std::string& geometry = words[words.size() - 2];
        if (geometry == "1x1+-1+-1") {
            parentIndent = indent;
            continue;
        }
        int width = 0, height = 0;
        if (parentIndent != std::string::npos && std::sscanf(geometry.c_str(), "%dx%d", &width, &height) == 2)
            found.push_back({words.front(), width, height});
    }
    return found;
}

} // namespace

std::vector<OffscreenOpenGlWindow> offscreenOpenGlWindows()
{
    HostScratchFile listing;
    if (!listing.usable() || !runHostProgram({"sh", "-c", "xwininfo -root -tree > \"$1\"", "sh", listing.hostPath()}))
        return {};
    std::ifstream tree(listing.path());
    return parseWindowTree(tree);
}

QimRgbaImage offscreenWindowPicture(const OffscreenOpenGlWindow& window)
{
    QimRgbaImage picture;
    HostScratchFile file;
    if (file.usable() &&
        runHostProgram({"import", "-silent", "-window", window.id, "-depth", "8", "bmp3:" + file.hostPath()}))
        qimLoadBmp(file.path(), picture);
    return picture;
}
