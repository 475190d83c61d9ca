#pragma once
// The morph body shared by TRI delta morphs and EGM morphs: a float scale, then one int16
// triple per vertex, each read in its own call (so scrambled files leave them plain).

#include "common/QutBinaryFile.h"

#include <array>
#include <cstdint>
#include <vector>

// Fills `deltas` with vertexCount triples, each value times the scale. False when a read
// fails (the file has set the last error).
bool qanReadScaledDeltas(QutBinaryFileC& file, uint64_t vertexCount, std::vector<std::array<float, 3>>& deltas);
