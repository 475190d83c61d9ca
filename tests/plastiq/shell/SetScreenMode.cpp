// Sets the screen mode of the desktop it runs on:  set_screen_mode WIDTH HEIGHT
// The program tests start it on a virtual desktop just before that desktop ends: the mode it sets
// there becomes the session's display settings, which outlast the desktop.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: set_screen_mode WIDTH HEIGHT\n");
        return 2;
    }
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExA(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        std::fprintf(stderr, "set_screen_mode: %lux%lu refused (%ld)\n", mode.dmPelsWidth, mode.dmPelsHeight, result);
        return 1;
    }
    return 0;
}
