#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <vector>

// Encodes img as one baseline JFIF file (YCbCr 4:2:0, alpha dropped) into out, which is
// emptied first. quality is clamped to 1..100. Returns false when the encoder reports an
// error (an empty image included); out then holds a partial file and must not be used.
bool mvSaveJpegMem(const QimImgT<QimRgbaT<unsigned char>>& img, std::vector<unsigned char>& out, int quality);
