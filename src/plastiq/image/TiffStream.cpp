/*
 * Wraps an open file with its byte order and length: multi-byte values are assembled from bytes in
 * the file's order, and seeks and size checks refuse positions past the recorded length.
 */
#include "plastiq/image/TiffStream.h"

namespace plastiq::image::detail {

bool TiffStream::readBytes(void* data, size_t count)
{
    return std::fread(data, 1, count, file_.get()) == count;
}

int TiffStream::readByte()
{
    const int c = std::fgetc(file_.get());
    return c == EOF ? -1 : c;
}

bool TiffStream::read16(uint16_t& value)
{
    uint8_t b[2];
    if (!readBytes(b, 2))
        return false;
    value = bigEndian_ ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    return true;
}

bool TiffStream::read32(uint32_t& value)
{
    uint8_t b[4];
    if (!readBytes(b, 4))
        return false;
    // Goes through long0 so 32-bit values follow the same byte order as entry fields.
    value = long0(b);
    return true;
}

bool TiffStream::seek(uint64_t position)
{
    return position <= length_ && _fseeki64(file_.get(), int64_t(position), SEEK_SET) == 0;
}

uint64_t TiffStream::position() const
{
    const int64_t here = _ftelli64(file_.get());
    return here < 0 ? length_ : uint64_t(here);
}

bool TiffStream::fits(uint64_t offset, uint64_t count, uint64_t itemBytes) const
{
    // Divides instead of multiplying so a huge count cannot overflow: length 100, offset 90 and
    // 4-byte items allow at most 2.
    return offset <= length_ && count <= (length_ - offset) / itemBytes;
}

uint16_t TiffStream::short0(const uint8_t f[4]) const
{
    return bigEndian_ ? uint16_t(f[0] << 8 | f[1]) : uint16_t(f[1] << 8 | f[0]);
}

uint16_t TiffStream::short1(const uint8_t f[4]) const
{
    return short0(f + 2);
}

uint32_t TiffStream::long0(const uint8_t f[4]) const
{
    if (bigEndian_)
        return uint32_t{f[0]} << 24 | uint32_t{f[1]} << 16 | uint32_t{f[2]} << 8 | f[3];
    return uint32_t{f[3]} << 24 | uint32_t{f[2]} << 16 | uint32_t{f[1]} << 8 | f[0];
}

} // namespace plastiq::image::detail
