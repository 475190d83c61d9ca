#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Elements first..last (both included) of a list of integer pairs.
std::vector<std::pair<std::int32_t, std::int32_t>>
qutSubVector(const std::vector<std::pair<std::int32_t, std::int32_t>>& list, std::size_t first, std::size_t last);

// The smallest power of two >= n, for n from 1 to 2^31; 0 is an assertion failure.
std::uint32_t qutNextPowerOf2(std::uint32_t n);

// The largest power of two <= n; 0 is an assertion failure.
std::uint32_t qutFloorPowerOf2(std::uint32_t n);

// One channel mixed from four bytes: a w0 + 0.5 + b w1 + c w2 + d w3, in that order,
// truncated toward zero; the low 8 bits of the result (rounded half up within 0..255).
unsigned char mvMixBytes(unsigned char a, unsigned char b, unsigned char c, unsigned char d, double w0, double w1,
                         double w2, double w3);

// The k-th pair (i, j), i < j < n, counting (0, 1), (0, 2), ..., (0, n-1), (1, 2), ...
std::pair<std::uint32_t, std::uint32_t> qutIndexToPair(std::uint32_t n, std::uint32_t k);

// Two upper-case hex digits per byte, a blank before every second byte: "0A1B 2C3D 4E".
std::string qutBytesToHex(const std::vector<unsigned char>& bytes);
// Reads hex digit pairs, skipping blanks, up to a zero character; other characters count 0.
std::vector<unsigned char> qutHexToBytes(const std::string& text);
