#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <string>

// Reads an uncompressed bottom-up BMP (40-byte information header, 32, 24 or 8 bits per
// pixel) from a UTF-8 path. 24- and 8-bit pixels get alpha 255; an 8-bit index is taken as a
// grey value (the colour table is not applied). Returns false, image unchanged, when the file
// cannot be opened; throws MvException for a file that is not a BMP, not a supported one, or
// cut short. The image changes only when the load succeeds.
bool mvLoadBmp(const std::string& path, QimImgT<QimRgbaT<unsigned char>>& image);

// As mvLoadBmp, keeping the red channel.
bool mvLoadBmpGrey(const std::string& path, QimImgT<unsigned char>& image);
