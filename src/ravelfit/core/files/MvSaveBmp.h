#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <string>

// Writes an uncompressed 24-bit BMP (rows bottom-up, blue-green-red, rows padded to four bytes;
// alpha is dropped). False when the file does not open, or when the image is too large for the
// format's 32-bit size fields; write errors are not tested.
bool mvSaveBmp(const std::string& path, const QimImgT<QimRgbaT<unsigned char>>& image);
