#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <string>

// True when the file at the UTF-8 path has "JFIF" or "Exif" at offset 6; false otherwise or
// when it cannot be read.
bool mvIsJpegFile(const std::string& path);

// Encodes img (mvSaveJpegMem) and writes the bytes to the UTF-8 path. False when encoding,
// opening or writing fails.
bool mvSaveJpegFile(const QimImgT<QimRgbaT<unsigned char>>& img, const std::string& path, int quality);
// A grey image is saved with its value in red, green and blue.
bool mvSaveJpegFile(const QimImgT<unsigned char>& img, const std::string& path, int quality);
