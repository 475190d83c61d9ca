#pragma once
// The first image directory of a TIFF file (not part of the API).

#include "plastiq/image/TiffStream.h"

#include <cstdint>
#include <vector>

namespace plastiq::image::detail {

constexpr uint16_t kTiffTypeShort = 3;
constexpr uint16_t kTiffTypeLong = 4;
constexpr uint16_t kTiffTypeRational = 5;

constexpr uint16_t kTiffCompressionNone = 1;
constexpr uint16_t kTiffCompressionCcittRle = 2;
constexpr uint16_t kTiffCompressionPackBits = 32773;

// Photometric value of a file without the tag: no reader takes it.
constexpr uint16_t kTiffPhotometricUnset = 0xFFFF;

struct TiffDirectory {
    uint32_t subfileType = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint16_t> bitsPerSample;
    uint16_t compression = kTiffCompressionNone;
    uint16_t photometric = kTiffPhotometricUnset;
    std::vector<uint32_t> stripOffsets;
    uint16_t samplesPerPixel = 1;
    uint32_t rowsPerStrip = UINT32_MAX; // one strip holds every row
    std::vector<uint32_t> stripByteCounts;
    uint32_t xResolution[2] = {0, 1};
    uint32_t yResolution[2] = {0, 1};
    uint16_t resolutionUnit = 2;
    std::vector<uint16_t> colourMap; // scaled to 8 bits
    std::vector<uint16_t> extraSamples;
    uint32_t nextDirectory = 0;
};

// Reads the directory at `offset`. Every count is checked against the file's length
// before anything is allocated or read.
bool readTiffDirectory(TiffStream& stream, uint32_t offset, TiffDirectory& directory);

} // namespace plastiq::image::detail
