#pragma once
// The picture size a file's header declares, read before any decoder sees the file
// (not part of the API).

#include <cstdint>
#include <optional>
#include <string>

namespace plastiq::image::detail {

struct PictureSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The size from a JPEG frame header, a PNG IHDR, a BMP info header, a GIF screen
// descriptor or a TIFF's first directory; nothing when the header is none of these,
// cannot be read, or declares no size. Sets no last error.
std::optional<PictureSize> readDeclaredPictureSize(const std::wstring& path);

} // namespace plastiq::image::detail
