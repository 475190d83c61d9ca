#pragma once
// Decoding the pixel data of a TGA file held in memory (not part of the API).

#include "plastiq/image/QimImgT.h"

#include <cstdint>
#include <vector>

namespace plastiq::image::detail {

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t colourMapFirst = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;
};

// Decodes `data` (the bytes after the header, id field and colour map) into a new
// image of the header's size. False for unsupported depths, indices beyond the map,
// short data and packets that run past a row.
bool decodeTgaPixels(const TgaHeader& header, const std::vector<uint32_t>& colourMap, const std::vector<uint8_t>& data,
                     QimRgbaImage& image);

} // namespace plastiq::image::detail
