// Memory destination and memory source managers for libjpeg. Kept apart from the codec
// so any encoder over libjpeg can write into a growing buffer with them.
// Include <cstdio> and <jpeglib.h> before this header.
#pragma once

#include <cstddef>

namespace platform {

// A growing byte buffer in malloc'ed memory, safe to leave by longjmp: it owns no C++
// object. The owner frees `data` with std::free.
struct JpegMemoryBuffer {
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t size = 0; // bytes written once compression has finished
};

// Makes `cinfo` write into `buffer`, starting with initialCapacity bytes and doubling
// instead of writing past the end. Running out of memory is a libjpeg error.
void jpegMemoryDestination(jpeg_compress_struct* cinfo, JpegMemoryBuffer* buffer, size_t initialCapacity);

// Makes `dinfo` read `size` bytes at `data`. Data that ends before the image does is an
// error, not a picture padded with grey.
void jpegMemorySource(jpeg_decompress_struct* dinfo, const unsigned char* data, size_t size);

} // namespace platform
