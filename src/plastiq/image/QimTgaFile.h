#pragma once
// TGA files of RGBA images: colour-mapped, true-colour and grey, raw or run-length
// encoded (types 1, 2, 3, 9, 10, 11); written as uncompressed 24 or 32-bit files with
// the 2.0 footer.

#include "plastiq/image/QimImgT.h"

#include <string>

// Whether the file ends with the 2.0 footer signature. Cannot open: last error 4;
// too short for a footer: last error 1 (both with the path).
bool qimIsTgaFile(const std::wstring& path);
bool qimIsTgaFile(const std::string& path);

// Every failure sets last error 4 (cannot open) or 1 (anything else), with the path.
bool qimLoadTga(const std::wstring& path, QimRgbaImage& image);
bool qimLoadTga(const std::string& path, QimRgbaImage& image);

// Alpha is written only when it matters (qimAlphaMatters).
bool qimSaveTga(const std::string& path, const QimRgbaImage& image);
