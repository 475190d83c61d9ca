/*
 * Picks the file path and image format for saving a picture from the typed name and the save
 * dialog's filter index, then calls the writer for that format. Known extensions are matched
 * without regard to case. The appended-extension table is indexed by the format's value minus one,
 * so its order must follow the enum: Bmp, Jpeg, Tga, Tiff.
 */
#include "plastiq/shell/MorvaneImageTarget.h"

#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/image/QimTgaFile.h"
#include "plastiq/image/QimTiffFile.h"

#include <cstring>

namespace {

struct KnownExtension {
    const char* extension;
    MorvaneImageFormat format;
};

constexpr KnownExtension kExtensions[] = {{".bmp", MorvaneImageFormat::Bmp},   {".jpg", MorvaneImageFormat::Jpeg},
                                          {".jpeg", MorvaneImageFormat::Jpeg}, {".tga", MorvaneImageFormat::Tga},
                                          {".tif", MorvaneImageFormat::Tiff},  {".tiff", MorvaneImageFormat::Tiff}};

constexpr const char* kOwnExtension[] = {".bmp", ".jpg", ".tga", ".tif"};

constexpr int kSnapshotQuality = 95;

} // namespace

MorvaneImageTarget morvaneImageTarget(const std::string& typed, int filterIndex)
{
    const size_t dot = typed.find_last_of('.');
    const size_t separator = typed.find_last_of("\\/");
    // A dot counts only after the last separator: "my.dir\\face" has no extension and gets one
    // appended.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        const std::string extension = typed.substr(dot);
        for (const KnownExtension& known : kExtensions)
            if (_stricmp(extension.c_str(), known.extension) == 0)
                return {typed, known.format};
    }
    // Example: "face" with filter 2 gives "face.jpg" as Jpeg; filter 0 or 7 falls back to 1,
    // giving "face.bmp"; "face.png" with filter 3 gives "face.png.tga".
    const int index = filterIndex >= 1 && filterIndex <= 4 ? filterIndex : 1;
    return {typed + kOwnExtension[index - 1], MorvaneImageFormat(index)};
}

bool morvaneWriteImage(const MorvaneImageTarget& target, const QimRgbaImage& image)
{
    switch (target.format) {
    case MorvaneImageFormat::Jpeg:
        // Only the JPEG writer takes a quality, fixed at 95.
        return qimSaveJpeg(target.path, image, kSnapshotQuality);
    case MorvaneImageFormat::Tga:
        return qimSaveTga(target.path, image);
    case MorvaneImageFormat::Tiff:
        return qimSaveTiff(target.path, image);
    default:
        // Bmp and any other format value fall through to the bitmap writer.
        return qimSaveBmp(target.path, image);
    }
}
