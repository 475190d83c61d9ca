#pragma once
// JPEG files and JPEG bytes of RGBA images. Encoding is baseline JFIF with
// full-resolution chroma; alpha is not stored and decodes as 255.

#include "plastiq/image/QimImgT.h"

#include <cstddef>
#include <string>
#include <vector>

// Whether bytes 6 to 9 of the file are "JFIF" or "Exif"; sets no error.
bool qimIsJpegFile(const std::string& path);

// Reads a JPEG (or any picture the system's decoders know) through GDI+; false, with
// no last error, when nothing of non-zero size can be decoded.
bool qimLoadJpeg(const std::string& path, QimRgbaImage& image);

// The following set no last error.
bool qimSaveJpeg(const std::string& path, const QimRgbaImage& image, int quality);
bool qimLoadJpegMem(const unsigned char* bytes, size_t count, QimRgbaImage& image);
// On failure `bytes` is emptied.
bool qimSaveJpegMem(const QimRgbaImage& image, std::vector<unsigned char>& bytes, int quality);
