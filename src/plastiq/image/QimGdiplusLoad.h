#pragma once
// Loading any picture format the system's GDI+ decodes (not part of the API).

#include "plastiq/image/QimImgT.h"

#include <string>

namespace plastiq::image::detail {

// Decodes the file as 32-bit ARGB into `image`; false when it cannot be decoded or has
// no pixels. Sets no last error.
bool loadWithGdiplus(const std::wstring& path, QimRgbaImage& image);

}  // namespace plastiq::image::detail
