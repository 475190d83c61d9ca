/*
 * Appends values to a byte vector lowest byte first. Signed values go out as their unsigned bit
 * patterns and floats as their IEEE bits. Also writes a finished buffer to disk and narrows list
 * sizes to the int32 counts the files store.
 */
#include "LeBytes.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace modelfiles {

void LeBytes::text(std::string_view characters)
{
    // The characters are copied with no length and no terminator, so an eight-letter signature
    // takes exactly eight bytes.
    bytes_.insert(bytes_.end(), characters.begin(), characters.end());
}

void LeBytes::u8(uint8_t value)
{
    bytes_.push_back(value);
}

void LeBytes::u16(uint16_t value)
{
    bytes_.push_back(static_cast<unsigned char>(value & 0xFFu));
    bytes_.push_back(static_cast<unsigned char>(value >> 8));
}

void LeBytes::u32(uint32_t value)
{
    // Example: 0x11223344 is written as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<unsigned char>((value >> shift) & 0xFFu));
}

void LeBytes::f32(float value)
{
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "float must be 32 bits");
    // memcpy takes the float's bit pattern unchanged, so 1.0f (0x3F800000) is written as 00 00 80
    // 3F.
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void LeBytes::f32s(const std::vector<float>& values)
{
    for (float value : values)
        f32(value);
}

bool writeFileBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Both a short write and a failed close count as failure. The close is attempted even after a
    // short write.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

int32_t fileCount(size_t count)
{
    // A count above 2147483647 throws length_error instead of being stored as a negative int32.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("list too long for a model file");
    return static_cast<int32_t>(count);
}

} // namespace modelfiles
