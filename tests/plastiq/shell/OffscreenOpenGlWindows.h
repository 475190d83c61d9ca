#pragma once
// The X windows off the screen into which Wine renders OpenGL child windows, pictured with the X
// display's own tools: the only place where another process's view frames can be read.

#include "plastiq/image/QimImgT.h"

#include <string>
#include <vector>

struct OffscreenOpenGlWindow {
    std::string id; // the X window id, "0x..."
    int width;
    int height;
};

// Every such window on the display; none when the tools cannot run (not under Wine, no X display,
// a tool missing).
std::vector<OffscreenOpenGlWindow> offscreenOpenGlWindows();
// What the window holds now; an empty image when it cannot be read.
QimRgbaImage offscreenWindowPicture(const OffscreenOpenGlWindow& window);
