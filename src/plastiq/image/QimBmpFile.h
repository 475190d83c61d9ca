#pragma once
// BMP files of RGBA images. Readers and writers return false and set the last error.

#include "plastiq/image/QimImgT.h"

#include <string>

// Whether the file opens and starts with "BM"; sets no error.
bool qimIsBmpFile(const std::string& path);

// Reads an uncompressed 1, 4, 8, 24 or 32-bit BMP. Pictures whose alphas are all 0
// (24-bit and palette files have none) get alpha 255 everywhere.
bool qimLoadBmp(const std::string& path, QimRgbaImage& image);

// Writes 24 bits per pixel, or 32 when the alpha channel matters (qimAlphaMatters).
bool qimSaveBmp(const std::string& path, const QimRgbaImage& image);
