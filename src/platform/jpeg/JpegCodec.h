// Our own stand-in for the JPEG library of the program: baseline JFIF encoding of RGBA
// pixels into memory and decoding from memory, over libjpeg. No call ever aborts the
// process: libjpeg's fatal errors come back as false.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Borrowed RGBA pixels (4 bytes each, red first), top row first, rows rowStride bytes apart.
struct JpegRgbaView {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t rowStride = 0;
};

// A decoded picture: 3 bytes per pixel (red, green, blue), top row first, no row gaps.
struct JpegRgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Encodes with full-resolution chroma (no subsampling) at quality 1..100; alpha is
// ignored. On failure `out` is emptied.
bool jpegEncodeRgba(const JpegRgbaView& image, int quality, std::vector<unsigned char>& out);

// Decodes a grey or colour JPEG held in memory. On failure `out` is left as it was.
bool jpegDecode(const unsigned char* data, size_t size, JpegRgbImage& out);

} // namespace platform
