#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <cstddef>

// True when data holds at least 11 bytes with "JFIF" at offset 6.
bool mvIsJfifMem(const unsigned char* data, std::size_t size);

// Decodes a JPEG file held in memory into RGB with alpha 255. Returns false, img unchanged,
// when the decoder reports an error (a file cut short included).
bool mvLoadJpegMem(const unsigned char* data, std::size_t size, QimImgT<QimRgbaT<unsigned char>>& img);
