/*
 * Checks for and writes JPEG files on disk. Encoding goes through mvSaveJpegMem into memory, and
 * only the finished bytes reach the file. Grey, float and float-RGBA images are first turned into
 * byte RGBA by saveConverted, then take the same path.
 */
#include "ravelfit/core/image/MvJpegFile.h"

#include "ravelfit/core/files/MvFileStream.h"
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include <cstring>
#include <vector>

bool mvIsJpegFile(const std::string& path)
{
    MvIfstream file;
    if (!file.open(path, std::ios::binary, false))
        return false;
    char tag[4];
    // A file shorter than ten bytes fails the seek or the read, and so counts as not JPEG.
    if (!file.seekg(6) || !file.read(tag, sizeof tag))
        return false;
    return std::memcmp(tag, "JFIF", 4) == 0 || std::memcmp(tag, "Exif", 4) == 0;
}

bool mvSaveJpegFile(const QimImgT<QimRgbaT<unsigned char>>& img, const std::string& path, int quality)
{
    std::vector<unsigned char> bytes;
    if (!mvSaveJpegMem(img, bytes, quality))
        return false;
    // The file is opened, and truncated, only after encoding has succeeded, so a failed encoding
    // leaves an existing file as it was.
    MvOfstream file;
    if (!file.open(path, std::ios::binary | std::ios::trunc, false))
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the stream, so a write error that shows only at the flush still makes the
    // result false.
    file.close();
    return !file.fail();
}

namespace {

using PixelB = QimRgbaT<unsigned char>;

// Saves img after turning each pixel into RGBA bytes with toRgba.
template <typename T, typename ToRgba>
bool saveConverted(const QimImgT<T>& img, const std::string& path, int quality, ToRgba toRgba)
{
    QimImgT<PixelB> rgba;
    // An image without pixels leaves rgba empty, and the encoder then reports failure.
    if (img.hasPixels()) {
        rgba.resize(img.width(), img.height());
        const T* in = img.data();
        PixelB* out = rgba.data();
        for (std::size_t i = 0, n = img.pixelCount(); i < n; ++i)
            out[i] = toRgba(in[i]);
    }
    return mvSaveJpegFile(rgba, path, quality);
}

PixelB greyToRgba(unsigned char v)
{
    return PixelB{v, v, v, 255};
}

} // namespace

bool mvSaveJpegFile(const QimImgT<unsigned char>& img, const std::string& path, int quality)
{
    return saveConverted(img, path, quality, greyToRgba);
}

bool mvSaveJpegFile(const QimImgT<float>& img, const std::string& path, int quality)
{
    return saveConverted(img, path, quality, [](float v) { return greyToRgba(qimToByte(v)); });
}

bool mvSaveJpegFile(const QimImgT<QimRgbaT<float>>& img, const std::string& path, int quality)
{
    return saveConverted(img, path, quality, [](const QimRgbaT<float>& p) { return qimToBytes(p); });
}
