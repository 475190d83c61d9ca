#pragma once
// The frames this process's OpenGL windows show, put into a picture read from the screen.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

// Replaces, in a picture of the screen rectangle `onScreen`, the parts where this process's visible
// OpenGL windows lie uncovered by the frames they last drew.
void pasteOpenGlFrames(QimRgbaImage& picture, const RECT& onScreen);
