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

struct DeclaredPictureSize {
    // The file starts as a JPEG, PNG, GIF, BMP or TIFF does.
    bool knownFormat = false;
    // Nothing when the header of a known format cannot be read or declares no size.
    std::optional<PictureSize> size;
};

// The size from a JPEG frame header, a PNG IHDR, a BMP info header, a GIF screen and first
// image descriptor or a TIFF's first directory, found as the decoders find it. Sets no last
// error.
DeclaredPictureSize readDeclaredPictureSize(const std::wstring& path);

} // namespace plastiq::image::detail
