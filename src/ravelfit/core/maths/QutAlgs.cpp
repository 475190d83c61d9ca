/*
 * Small integer, byte and hex-text helpers that share no state; most of them check their
 * preconditions with mvAssert.
 */
#include "ravelfit/core/maths/QutAlgs.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/maths/MvConvert.h"

std::vector<std::pair<std::int32_t, std::int32_t>>
qutSubVector(const std::vector<std::pair<std::int32_t, std::int32_t>>& list, std::size_t first, std::size_t last)
{
    mvAssert(last < list.size(), mvid::subVectorLast);
    mvAssert(first <= last, mvid::subVectorFirst);
    // The end iterator is last + 1 because last is included: first 1 and last 3 copy three
    // elements.
    return std::vector<std::pair<std::int32_t, std::int32_t>>(list.begin() + first, list.begin() + last + 1);
}

namespace {

// Returns the position of the highest set bit plus one: 5 (binary 101) gives 3, and 0 gives 0.
unsigned significantBits(std::uint32_t n)
{
    unsigned bits = 0;
    for (; n != 0; n >>= 1)
        ++bits;
    return bits;
}

} // namespace

std::uint32_t qutNextPowerOf2(std::uint32_t n)
{
    mvAssert(n != 0, mvid::powerOf2Zero);
    const unsigned bits = significantBits(n);
    const std::uint32_t floor = std::uint32_t(1) << (bits - 1);
    // Above 2^31 there is no 32-bit answer; the largest power of two is the nearest one.
    if (n == floor || bits == 32)
        return floor;
    // Here n lies strictly between floor and twice floor: 5 has floor 4 and gives 8.
    return floor << 1;
}

std::uint32_t qutFloorPowerOf2(std::uint32_t n)
{
    mvAssert(n != 0, mvid::powerOf2Zero);
    return std::uint32_t(1) << (significantBits(n) - 1);
}

unsigned char mvMixBytes(unsigned char a, unsigned char b, unsigned char c, unsigned char d, double w0, double w1,
                         double w2, double w3)
{
    // The terms are added in exactly the stated order, since floating-point sums depend on it.
    // With a = 200, w0 = 1 and the other weights 0, the sum is 200.5, which truncates to 200.
    const double sum = ((a * w0 + 0.5) + b * w1 + c * w2) + d * w3;
    return static_cast<unsigned char>(static_cast<std::uint32_t>(mvTruncToInt(sum)) & 0xFFu);
}

std::pair<std::uint32_t, std::uint32_t> qutIndexToPair(std::uint32_t n, std::uint32_t k)
{
    mvAssert(n > 0, mvid::pairIndexCount);
    const std::uint64_t pairCount = std::uint64_t(n) * (n - 1) / 2;
    mvAssert(k < pairCount, mvid::pairIndexRange);
    std::uint32_t i = 0;
    std::uint64_t rest = k;
    // Row i holds the n - 1 - i pairs (i, i+1) .. (i, n-1).
    while (rest >= n - 1 - i) {
        rest -= n - 1 - i;
        ++i;
    }
    return {i, static_cast<std::uint32_t>(i + 1 + rest)};
}

std::string qutBytesToHex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A blank goes before bytes 2, 4 and so on, so {0x0A, 0x1B, 0x2C} gives "0A1B 2C".
        if (i != 0 && i % 2 == 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

namespace {

unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return 0;
}

} // namespace

std::vector<unsigned char> qutHexToBytes(const std::string& text)
{
    std::vector<unsigned char> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        // Reading stops at a zero character or at a lone final digit, which is dropped. Blanks are
        // skipped only where a pair would start; a blank inside a pair reads as 0.
        if (c == '\0' || i + 1 >= text.size() || text[i + 1] == '\0')
            break;
        bytes.push_back(static_cast<unsigned char>(hexValue(c) << 4 | hexValue(text[i + 1])));
        i += 2;
    }
    return bytes;
}
