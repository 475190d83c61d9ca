#include "ravelfit/model/MvBootPoints.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <cstdio>
#include <cstring>
#include <memory>

// BPT files, little-endian and packed: the 8-character signature, in "QX2BPT04" a uint32 count
// (31), then count positions (int32 x, y), count valid bytes and the int32 view type. The older
// versions hold 17 ("QX2BPT02") or 19 ("QX2BPT03") landmarks and no count.

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr char currentSignature[] = "QX2BPT04";

void putU32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

std::uint32_t getU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Reads exactly n bytes; a file that ends early is not in BPT format.
void readExactly(std::FILE* file, unsigned char* into, std::size_t n, const std::string& path)
{
    if (std::fread(into, 1, n, file) != n)
        throw MvException("File not in BPT format", path);
}

unsigned landmarkCount(std::FILE* file, const char (&signature)[8], const std::string& path)
{
    if (std::memcmp(signature, "QX2BPT02", 8) == 0)
        return 17;
    if (std::memcmp(signature, "QX2BPT03", 8) == 0)
        return 19;
    if (std::memcmp(signature, currentSignature, 8) != 0)
        throw MvException("Invalid BPT header in file", path);
    unsigned char bytes[4];
    readExactly(file, bytes, 4, path);
    mvAssert(getU32(bytes) == MvBootPoints::count, mvid::bootPointsBptCount);
    return MvBootPoints::count;
}

} // namespace

void MvBootPoints::writeBpt(const std::string& path) const
{
    std::vector<unsigned char> bytes(currentSignature, currentSignature + 8);
    putU32(bytes, count);
    for (const MvUserPoint& p : points_) {
        putU32(bytes, std::uint32_t(p.x));
        putU32(bytes, std::uint32_t(p.y));
    }
    bytes.insert(bytes.end(), valid_.begin(), valid_.end());
    putU32(bytes, std::uint32_t(viewType_));

    std::FILE* raw = mvFopen(path, true);
    if (!raw)
        throw MvException("Cannot write to BPT file", path);
    File file(raw);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    // Closing flushes: a full disk shows here.
    if (std::fclose(file.release()) != 0 || !written)
        throw MvException("Cannot write to BPT file", path);
}

// Landmarks an older version does not hold keep what they had. The set changes only when the
// whole file was read.
void MvBootPoints::readBpt(const std::string& path)
{
    File file(mvFopen(path, false));
    if (!file)
        throw MvException("Cannot read from BPT file", path);
    char signature[8] = {};
    if (std::fread(signature, 1, 8, file.get()) != 8)
        throw MvException("Invalid BPT header in file", path);
    const unsigned n = landmarkCount(file.get(), signature, path);

    std::vector<unsigned char> body(n * 8 + n + 4);
    readExactly(file.get(), body.data(), body.size(), path);
    MvBootPoints read = *this;
    for (unsigned i = 0; i < n; ++i) {
        read.points_[i] = MvUserPoint{std::int32_t(getU32(&body[i * 8])), std::int32_t(getU32(&body[i * 8 + 4]))};
        read.valid_[i] = body[n * 8 + i] != 0 ? 1 : 0;
    }
    read.viewType_ = std::int32_t(getU32(&body[n * 9]));
    *this = read;
}
