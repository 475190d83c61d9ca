#pragma once
// Loading any picture format the system's GDI+ decodes (not part of the API).

#include "plastiq/image/QimImgT.h"

#include <string>

namespace plastiq::image::detail {

using PictureDecoder = bool (*)(const std::wstring& path, QimRgbaImage& image);

// Decodes the file as 32-bit ARGB into `image`; false when it cannot be decoded or has
// no pixels. Sets no last error.
bool decodeWithGdiplus(const std::wstring& path, QimRgbaImage& image);

// Hands the file to `decode` unless it is a JPEG, PNG, GIF, BMP or TIFF whose header gives
// no size, or declares a picture too large to hold: the system decoder would build the whole
// bitmap before its size could be refused. A refusal sets the last error with the reason.
bool loadWithGdiplus(const std::wstring& path, QimRgbaImage& image, PictureDecoder decode = decodeWithGdiplus);

} // namespace plastiq::image::detail
