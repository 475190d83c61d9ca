#pragma once
// The model-file cipher: a 16-round Feistel network on two 32-bit words, started from the
// published Blowfish tables but with a round function and key mixing of its own, so it
// reads only files scrambled by this exact algorithm.

#include "plastiq/util/BlowfishTables.h"

#include <cstddef>
#include <cstdint>

// The running 64-bit chaining value of cipher-block chaining, left word first.
struct QutCbcChain {
    uint32_t left = 0;
    uint32_t right = 0;
};

class QutBlowfishC {
public:
    // Starts from the published tables, mixes in the zero-terminated key and expands.
    void setKey(const char* key);

    void encryptBlock(uint32_t& left, uint32_t& right) const;
    void decryptBlock(uint32_t& left, uint32_t& right) const;

    // In place over the whole 8-byte blocks of the buffer (words big-endian); a tail of
    // fewer than 8 bytes stays plain. The chain runs on from call to call.
    void encryptCbc(unsigned char* data, std::size_t length, QutCbcChain& chain) const;
    void decryptCbc(unsigned char* data, std::size_t length, QutCbcChain& chain) const;

private:
    uint32_t round(uint32_t x) const;
    // The 16 rounds and the output whitening, with P[0..17] or P[17..0].
    void runRounds(uint32_t& left, uint32_t& right, bool backwards) const;
    void mixKey(const char* key);
    void expand();

    BlowfishTables state_ = {};
};
