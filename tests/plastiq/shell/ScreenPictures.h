#pragma once
// Pictures of what the screen shows of the tests' windows, and how far apart two pictures of one
// view are.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <optional>
#include <string>

// The screen inside a rectangle given in screen coordinates, with this thread's painting so far.
QimRgbaImage screenPictureOf(const RECT& onScreen);
// What the screen shows inside a rectangle once it has stopped changing.
QimRgbaImage settledPicture(const RECT& onScreen);
// What the screen shows of the window once all of it, frame and children, has painted again.
QimRgbaImage windowPicture(HWND window);
// Saves windowPicture as a BMP file; false when the window shows nothing or the file fails.
bool saveWindowPicture(HWND window, const std::string& path);

// The share of skin-coloured pixels, red above green above blue, in an area of a picture: high in
// the middle of a face, none in a view left black or on its background.
double skinShare(const QimRgbaImage& picture, const RECT& area);

// Mean difference per colour channel (0 to 255); nothing when the sizes differ.
std::optional<double> meanDifference(const QimRgbaImage& a, const QimRgbaImage& b);
// The pixels with a colour channel more than `trace` apart; nothing when the sizes differ.
std::optional<int> pixelsApart(const QimRgbaImage& a, const QimRgbaImage& b, int trace);
