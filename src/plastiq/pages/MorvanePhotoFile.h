#pragma once
// Reading a photograph that the user chose, with the reason in words when it cannot be read.

#include "plastiq/image/QimImgT.h"

#include <string>

// Reads the image (BMP, JPEG, TGA, TIFF and what else the system decodes). On failure `image` is
// unchanged, `whyNot` holds a sentence for the user and the last-error store is left clear.
bool morvaneLoadPhoto(const std::wstring& path, QimRgbaImage& image, std::wstring& whyNot);
