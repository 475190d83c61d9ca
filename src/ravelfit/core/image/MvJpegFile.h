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
// Other pixel types are turned into RGBA bytes first: a grey value goes into red, green and
// blue; floats are rounded half up without clamping (keep them within 0..255).
bool mvSaveJpegFile(const QimImgT<unsigned char>& img, const std::string& path, int quality);
bool mvSaveJpegFile(const QimImgT<float>& img, const std::string& path, int quality);
bool mvSaveJpegFile(const QimImgT<QimRgbaT<float>>& img, const std::string& path, int quality);
