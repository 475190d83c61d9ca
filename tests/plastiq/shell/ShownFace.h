#pragma once
// What the running program's 3D view shows on the screen: the face, once it has been drawn.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <functional>

// The middle fifth of the view across and down: inside the face at the default camera.
RECT middleOf(const QimRgbaImage& picture);
// The view shows the face: skin fills its middle, and its four corners hold one colour without skin,
// the background.
bool showsFace(const QimRgbaImage& picture);
// The program draws in its own time: waits until the view shows the face (and, given one, a picture
// other than `unlike`) and has stopped changing, as a repaint caught halfway can pass for a face,
// and returns what it showed last.
QimRgbaImage waitForFace(HWND display, const QimRgbaImage* unlike = nullptr);
// What the view shows once `wanted` holds of it, or at the deadline: for a change asked of the
// program, which acts on it in its own time.
QimRgbaImage viewOnceItShows(HWND display, const std::function<bool(const QimRgbaImage&)>& wanted,
                             DWORD deadlineMs = 5000);
