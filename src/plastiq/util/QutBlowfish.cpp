#include "plastiq/util/QutBlowfish.h"

#include <cstring>
#include <utility>

namespace {

uint32_t loadBigEndian(const unsigned char* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void storeBigEndian(uint32_t word, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

} // namespace

uint32_t QutBlowfishC::round(uint32_t x) const
{
    // Boxes taken in reverse byte order and combined as (sum) XOR (sum): unlike the
    // published ((S0 + S1) ^ S2) + S3, and what stored files depend on.
    const auto& s = state_.s;
    return (s[3][x >> 24] + s[2][(x >> 16) & 255]) ^ (s[1][(x >> 8) & 255] + s[0][x & 255]);
}

void QutBlowfishC::encryptBlock(uint32_t& left, uint32_t& right) const
{
    runRounds(left, right, false);
}

// Deciphering is the same network with the P-array taken backwards.
void QutBlowfishC::decryptBlock(uint32_t& left, uint32_t& right) const
{
    runRounds(left, right, true);
}

void QutBlowfishC::runRounds(uint32_t& left, uint32_t& right, bool backwards) const
{
    const auto subkey = [this, backwards](int i) { return state_.p[backwards ? 17 - i : i]; };
    uint32_t l = left;
    uint32_t r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= subkey(i);
        r ^= round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= subkey(16);
    l ^= subkey(17);
    left = l;
    right = r;
}

void QutBlowfishC::setKey(const char* key)
{
    state_ = blowfishInitialTables();
    mixKey(key);
    expand();
}

void QutBlowfishC::mixKey(const char* key)
{
    const std::size_t length = std::strlen(key);
    // An empty key has nothing to mix in (and would never run out).
    if (length == 0)
        return;

    // The byte is added before the shift, so each word takes only the last three bytes of
    // its group, in bits 31-8. Passes repeat until the key has run out at least once.
    std::size_t next = 0;
    bool ranOut = false;
    while (!ranOut) {
        for (uint32_t& word : state_.p) {
            uint32_t w = 0;
            for (int k = 0; k < 4; ++k) {
                w |= static_cast<unsigned char>(key[next]);
                w <<= 8;
                if (++next == length) {
                    next = 0;
                    ranOut = true;
                }
            }
            word ^= w;
        }
    }
}

void QutBlowfishC::expand()
{
    uint32_t left = 0;
    uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptBlock(left, right);
        state_.p[i] = left;
        state_.p[i + 1] = right;
    }
    for (auto& box : state_.s) {
        for (int i = 0; i < 256; i += 2) {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void QutBlowfishC::encryptCbc(unsigned char* data, std::size_t length, QutCbcChain& chain) const
{
    for (std::size_t offset = 0; offset + 8 <= length; offset += 8) {
        uint32_t left = loadBigEndian(data + offset) ^ chain.left;
        uint32_t right = loadBigEndian(data + offset + 4) ^ chain.right;
        encryptBlock(left, right);
        chain = {left, right};
        storeBigEndian(left, data + offset);
        storeBigEndian(right, data + offset + 4);
    }
}

void QutBlowfishC::decryptCbc(unsigned char* data, std::size_t length, QutCbcChain& chain) const
{
    for (std::size_t offset = 0; offset + 8 <= length; offset += 8) {
        const QutCbcChain cipher = {loadBigEndian(data + offset), loadBigEndian(data + offset + 4)};
        uint32_t left = cipher.left;
        uint32_t right = cipher.right;
        decryptBlock(left, right);
        storeBigEndian(left ^ chain.left, data + offset);
        storeBigEndian(right ^ chain.right, data + offset + 4);
        chain = cipher;
    }
}
