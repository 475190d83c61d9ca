/*
 * Fixture files are built in memory as byte vectors and then written out. The append helpers push
 * 16- and 32-bit values in either byte order, and putLe32 patches a value into bytes already laid
 * down. writeFile and readFile move a whole vector to and from disk. LastErrorTest keeps the
 * shared last-error store from carrying over between tests.
 */
#pragma once
// Little helpers for writing test fixture files byte by byte.

#include "common/LastError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void appendLe16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x12345678 becomes 78 56 34 12.
inline void appendLe32(Bytes& b, uint32_t v)
{
    appendLe16(b, v);
    appendLe16(b, v >> 16);
}

inline void appendBe16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

inline void appendBe32(Bytes& b, uint32_t v)
{
    appendBe16(b, v >> 16);
    appendBe16(b, v);
}

inline void putLe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Returns false if the open fails, the write comes up short or the close fails; the file is closed
// even after a short write.
inline bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
inline Bytes readFile(const std::string& path)
{
    Bytes bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// Each test starts and ends with an empty last-error store.
class LastErrorTest : public ::testing::Test {
protected:
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }
};
