#pragma once
// The pixel readers of TIFF images: grey, RGB(A) and palette (not part of the API).

#include "plastiq/image/QimImgT.h"
#include "plastiq/image/TiffDirectory.h"

#include <string>

namespace plastiq::image::detail {

// Reads the strips of the directory into `image` (which is changed only on success).
// Unsupported layouts return false without an error; malformed data (rows that do not
// fill, runs past a row, missing rows) sets last error 1 with the path and the reason.
bool readTiffGrey(TiffStream& stream, const TiffDirectory& directory, const std::string& path, QimRgbaImage& image);
bool readTiffRgb(TiffStream& stream, const TiffDirectory& directory, const std::string& path, QimRgbaImage& image);
bool readTiffPalette(TiffStream& stream, const TiffDirectory& directory, const std::string& path, QimRgbaImage& image);

} // namespace plastiq::image::detail
