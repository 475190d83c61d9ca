#pragma once
// Little-endian byte buffer that the model-file writers fill. Tests keep the bytes to cut or patch
// them into malformed files; the generator writes them out unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modelfiles {

using Bytes = std::vector<unsigned char>;

class LeBytes {
public:
    void text(std::string_view characters);
    void u8(uint8_t value);
    void i8(int8_t value) { u8(static_cast<uint8_t>(value)); }
    void u16(uint16_t value);
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void u32(uint32_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f32(float value);
    void f32s(const std::vector<float>& values);

    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// Writes the bytes as the whole file; false when the file cannot be created or written completely.
bool writeFileBytes(const std::string& path, const Bytes& bytes);

// The count of a list as the files store it; the writers never see lists of 2^31 items or more.
int32_t fileCount(size_t count);

} // namespace modelfiles
