#pragma once
// A TIFF file being read: values in the file's byte order, positions checked against
// the file's length (not part of the API).

#include "plastiq/image/QimFileStream.h"

#include <cstdint>
#include <string>

namespace plastiq::image::detail {

class TiffStream {
public:
    TiffStream(FilePtr file, bool bigEndian, uint64_t length)
        : file_(std::move(file)), bigEndian_(bigEndian), length_(length)
    {}

    bool read16(uint16_t& value);
    bool read32(uint32_t& value);
    bool readBytes(void* data, size_t count);
    int readByte(); // -1 at the end
    bool seek(uint64_t position);
    uint64_t position() const;
    uint64_t length() const { return length_; }
    // Whether `count` items of `itemBytes` can lie after `offset` in the file.
    bool fits(uint64_t offset, uint64_t count, uint64_t itemBytes) const;

    // The value bytes of a directory entry, in the file's order.
    uint16_t short0(const uint8_t field[4]) const;
    uint16_t short1(const uint8_t field[4]) const;
    uint32_t long0(const uint8_t field[4]) const;

private:
    FilePtr file_;
    bool bigEndian_;
    uint64_t length_;
};

} // namespace plastiq::image::detail
