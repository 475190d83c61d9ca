#pragma once
// Pictures of what the screen shows, and how far apart two pictures of one view are.

#include "plastiq/image/QimImgT.h"

#include <windows.h>

#include <optional>

// The screen inside a rectangle given in screen coordinates.
QimRgbaImage screenPictureOf(const RECT& onScreen);

// Mean difference per colour channel (0 to 255); nothing when the sizes differ.
std::optional<double> meanDifference(const QimRgbaImage& a, const QimRgbaImage& b);
