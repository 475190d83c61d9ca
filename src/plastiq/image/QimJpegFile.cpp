/*
 * Reads and writes JPEG images of RGBA pixels. Encoding hands the platform codec a view of the
 * image's rows. File loading goes through GDI+. Memory loading decodes to packed RGB and widens
 * each pixel to RGBA with alpha 255. Saving to a file opens it through the shared openFile helper
 * and closes it with closeFile, so a failed close counts as a failed save.
 */
#include "plastiq/image/QimJpegFile.h"

#include "common/LastError.h"

#include "plastiq/image/QimFileStream.h"
#include "plastiq/image/QimGdiplusLoad.h"
#include "plastiq/util/QutStrings.h"
#include "platform/jpeg/JpegCodec.h"

#include <cstring>

using plastiq::image::detail::closeFile;
using plastiq::image::detail::loadWithGdiplus;
using plastiq::image::detail::openFile;

namespace {

// An empty image gives no bytes and false. Otherwise the codec reads the rows in place, and the
// stride it is given is widthStep, the padded row length, not width x 4.
bool encode(const QimRgbaImage& image, int quality, std::vector<unsigned char>& bytes)
{
    if (!image.allocated()) {
        bytes.clear();
        return false;
    }
    platform::JpegRgbaView view;
    view.pixels = image.pixels();
    view.width = image.width();
    view.height = image.height();
    view.rowStride = static_cast<size_t>(image.widthStep());
    return platform::jpegEncodeRgba(view, quality, bytes);
}

} // namespace

bool qimIsJpegFile(const std::string& path)
{
    auto file = openFile(path, "rb");
    // Only ten bytes are read: JFIF and Exif files both carry their identifier at offset 6, after
    // the start marker and the first segment's marker and length.
    char head[10];
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return false;
    return std::memcmp(head + 6, "JFIF", 4) == 0 || std::memcmp(head + 6, "Exif", 4) == 0;
}

// Sets no last error, as no system-decoder read does here: the dispatcher names the file, and
// a refusal's reason would take the place of the path.
bool qimLoadJpeg(const std::string& path, QimRgbaImage& image)
{
    // A failed decode clears only an error it set itself, so an error that was already set before
    // this call stays in place.
    const bool errorBefore = lastErrorIsSet();
    if (loadWithGdiplus(qutToWide(path), image))
        return true;
    if (!errorBefore)
        lastErrorClear();
    return false;
}

bool qimSaveJpeg(const std::string& path, const QimRgbaImage& image, int quality)
{
    std::vector<unsigned char> bytes;
    if (!encode(image, quality, bytes))
        return false;
    auto file = openFile(path, "wb");
    if (!file)
        return false;
    // The file is closed even after a short write, and either failure makes the save fail.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return closeFile(file) && written;
}

bool qimSaveJpegMem(const QimRgbaImage& image, std::vector<unsigned char>& bytes, int quality)
{
    return encode(image, quality, bytes);
}

bool qimLoadJpegMem(const unsigned char* bytes, size_t count, QimRgbaImage& image)
{
    platform::JpegRgbImage decoded;
    // Sizes beyond the image layer's limits are refused before anything is allocated, so a header
    // with huge dimensions cannot force a huge allocation.
    if (!platform::jpegDecode(bytes, count, decoded) || !qimSizeWithinLimits(decoded.width, decoded.height))
        return false;
    QimRgbaImage loaded(decoded.width, decoded.height);
    if (!loaded.allocated())
        return false;
    for (int y = 0; y < decoded.height; ++y) {
        // Decoded rows are packed at 3 bytes per pixel, while output rows are padded. For example,
        // width 5 gives 15-byte input rows and 24-byte output rows.
        const unsigned char* in = decoded.rgb.data() + size_t(y) * size_t(decoded.width) * 3;
        QimRgba8* out = loaded.writableRow(y);
        for (int x = 0; x < decoded.width; ++x)
            out[x] = {in[3 * x], in[3 * x + 1], in[3 * x + 2], 255};
    }
    // The caller's image is replaced only once every row is filled, so it is left untouched on any
    // failure.
    image = loaded;
    return true;
}
