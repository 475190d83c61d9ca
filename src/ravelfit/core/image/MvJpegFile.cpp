#include "ravelfit/core/image/MvJpegFile.h"

#include "ravelfit/core/MvFileStream.h"
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include <cstring>
#include <vector>

bool mvIsJpegFile(const std::string& path)
{
    MvIfstream file;
    if (!file.open(path, std::ios::binary, false))
        return false;
    char tag[4];
    if (!file.seekg(6) || !file.read(tag, sizeof tag))
        return false;
    return std::memcmp(tag, "JFIF", 4) == 0 || std::memcmp(tag, "Exif", 4) == 0;
}

bool mvSaveJpegFile(const QimImgT<QimRgbaT<unsigned char>>& img, const std::string& path, int quality)
{
    std::vector<unsigned char> bytes;
    if (!mvSaveJpegMem(img, bytes, quality))
        return false;
    MvOfstream file;
    if (!file.open(path, std::ios::binary | std::ios::trunc, false))
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return !file.fail();
}

bool mvSaveJpegFile(const QimImgT<unsigned char>& img, const std::string& path, int quality)
{
    QimImgT<QimRgbaT<unsigned char>> rgba;
    if (img.hasPixels()) {
        rgba.resize(img.width(), img.height());
        const unsigned char* in = img.data();
        QimRgbaT<unsigned char>* out = rgba.data();
        for (std::size_t i = 0, n = img.pixelCount(); i < n; ++i)
            out[i] = QimRgbaT<unsigned char>{in[i], in[i], in[i], 255};
    }
    return mvSaveJpegFile(rgba, path, quality);
}
