#pragma once
// The published Blowfish initial state: the P-array and the four S-boxes, which are the
// first 1042 words of pi's hexadecimal fraction (generated at build time).

#include <cstdint>

struct BlowfishTables {
    uint32_t p[18];
    uint32_t s[4][256];
};

const BlowfishTables& blowfishInitialTables();
