#pragma once
// The QIMFF001 texture-coordinate grid file: a 64-byte header (signature, int32 width,
// int32 height, 48 unused bytes), then width x height cells of two floats (u, v), row
// by row. A cell of (-1, -1) holds no coordinate.

#include "plastiq/util/QutMatrixVT.h"

#include <array>
#include <string>

using QimTexCoordGrid = QutMatrixVT<std::array<float, 2>>;

// Whether the file starts with "QIMFF001", mode digit ignored. Cannot open: last error
// 4; shorter than the signature: last error 1.
bool qimIsQimFile(const std::string& path);

// Reads the grid: rows = height, cols = width. Scrambled files are refused (last
// error 4); a size that is not positive or does not fit the file, and a short file,
// give last error 1. The grid is changed only on success.
bool qimLoadQimFile(const std::string& path, QimTexCoordGrid& grid);
