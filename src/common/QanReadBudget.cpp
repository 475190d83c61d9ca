/*
 * Tracks the unread bytes of a model file. start measures the file by seeking its end and
 * subtracts what was already read. Each take multiplies its factors with overflow checks and
 * subtracts the product.
 */
#include "common/QanReadBudget.h"

#include "common/LastError.h"
#include "common/OpenBinaryStream.h"

#include <cstdio>

namespace {

bool fileSize(const std::string& path, uint64_t& size)
{
    std::FILE* file = openBinaryStream(path, "rb");
    if (!file)
        return false;
    const bool found = _fseeki64(file, 0, SEEK_END) == 0;
    const int64_t end = found ? _ftelli64(file) : -1;
    std::fclose(file);
    if (end < 0)
        return false;
    size = uint64_t(end);
    return true;
}

} // namespace

bool QanReadBudget::start(const std::string& path, uint64_t consumed)
{
    path_ = path;
    uint64_t size = 0;
    if (!fileSize(path, size)) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }
    // A file shorter than `consumed` leaves 0, so any later take of a nonzero size fails.
    remaining_ = size > consumed ? size - consumed : 0;
    return true;
}

bool QanReadBudget::take(std::initializer_list<uint64_t> factors)
{
    uint64_t bytes = 1;
    bool fits = true;
    for (uint64_t factor : factors)
        fits = fits && !__builtin_mul_overflow(bytes, factor, &bytes);
    if (!fits || bytes > remaining_) {
        lastErrorSet(LE_FILE_CORRUPT, path_);
        return false;
    }
    remaining_ -= bytes;
    return true;
}
