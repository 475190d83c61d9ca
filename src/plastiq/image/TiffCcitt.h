#pragma once
// Modified Huffman (TIFF compression 2) rows of 1-bit images (not part of the API).

#include "plastiq/image/TiffStream.h"

#include <cstdint>
#include <vector>

namespace plastiq::image::detail {

// One run-length code of the ITU-T T.4 tables: `length` bits, most significant first.
struct CcittCode {
    uint16_t run;
    uint8_t length;
    uint16_t bits;
};

// Terminating (runs 0..63), make-up (64..1728) and the shared extended make-up codes
// (1792..2560) of one colour.
const std::vector<CcittCode>& ccittCodes(bool black);

// Decodes one byte-aligned row, starting with white, into `row` (packed bits, most
// significant first, zero-filled first). White pixels become 1 bits when whiteIsOne.
// False unless exactly `width` pixels were decoded; a run past the row's end fails
// before anything is written outside the row.
bool decodeCcittRow(TiffStream& stream, uint32_t width, bool whiteIsOne, std::vector<uint8_t>& row);

} // namespace plastiq::image::detail
