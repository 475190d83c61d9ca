#pragma once
// Loading an RGBA image from a file of any supported format.

#include "plastiq/image/QimImgT.h"

#include <string>

// Picks the reader by content: BMP, JPEG (JFIF or Exif), TIFF, then TGA (by its
// footer). No format recognised: last error 2 with the path. A reader that fails
// without an error of its own leaves last error 4 with the path.
bool qimLoadImage(const std::string& path, QimRgbaImage& image);

// TGA files through the TGA reader, every other file through GDI+ (no last error when
// GDI+ cannot decode it).
bool qimLoadImageAny(const std::wstring& path, QimRgbaImage& image);
