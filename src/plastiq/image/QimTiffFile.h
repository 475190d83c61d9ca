#pragma once
// Baseline TIFF files of RGBA images: the first image of grey (1, 2, 4, 8 bits, 1-bit
// also CCITT modified Huffman), 8-bit RGB(A) and palette files, uncompressed or
// PackBits; written as uncompressed little-endian 8-bit RGB or RGBA.

#include "plastiq/image/QimImgT.h"

#include <string>

// Whether the file starts with a TIFF header. Cannot open: last error 4; shorter than
// 8 bytes: last error 1 (both with the path).
bool qimIsTiffFile(const std::string& path);

bool qimLoadTiff(const std::string& path, QimRgbaImage& image);

// Alpha is written only when it matters (qimAlphaMatters).
bool qimSaveTiff(const std::string& path, const QimRgbaImage& image);
