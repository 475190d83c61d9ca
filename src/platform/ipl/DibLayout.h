// Reading and checking the header of a packed device-independent bitmap (not part of
// the API: shared by the two DIB conversions).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::detail {

struct DibLayout {
    int width = 0;
    int height = 0;       // rows, always positive
    bool bottomUp = true; // a positive header height stores the bottom row first
    unsigned bitCount = 0;
    unsigned paletteEntries = 0;
    const unsigned char* palette = nullptr; // 4 bytes per entry: blue, green, red, reserved
    size_t pixelOffset = 0;                 // from the start of the DIB
    size_t rowBytes = 0;                    // rows padded to 4 bytes
    bool fourthByteIsAlpha = true;          // 32 bits: whether the byte after blue, green, red is alpha
};

// Fills the layout when the DIB is uncompressed (or 32 bits in blue, green, red byte
// order given by bit-field masks), has 1, 4, 8, 24 or 32 bits per pixel, and its
// header, masks, palette and every row lie inside dibLength bytes.
bool readDibLayout(const unsigned char* dib, size_t dibLength, DibLayout& layout);

uint32_t readLe32(const unsigned char* bytes);
uint16_t readLe16(const unsigned char* bytes);

} // namespace platform::detail
