#pragma once
// Owned C stream of the image file readers and writers (not part of the API).

#include "common/ScopedStream.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace plastiq::image::detail {

using FilePtr = ScopedStream;

// Narrow paths are in the system's code page, wide paths are opened as they are.
FilePtr openFile(const std::string& path, const char* mode);
FilePtr openFile(const std::wstring& path, const char* mode);

// Closes the stream, reporting whether everything written reached the file.
bool closeFile(FilePtr& file);

// Bytes from the current position to the end; false when the stream cannot seek.
bool remainingBytes(std::FILE* file, uint64_t& bytes);

} // namespace plastiq::image::detail
