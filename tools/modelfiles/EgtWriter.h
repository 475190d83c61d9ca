#pragma once
// Writer of texture-morph files ("QXEGT003", plain): for test fixtures and the model generator.
#include "LeBytes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace modelfiles {

// One morph as stored: a scale and three planes (red, green, blue) of rows x cols signed bytes,
// row 0 first; the texture change is value x scale.
struct EgtMorphRecord {
    float scale = 1.0f;
    std::array<std::vector<int8_t>, 3> planes;
};

struct EgtContent {
    int32_t basisId = 0;
    uint32_t rows = 0;
    uint32_t cols = 0;
    std::vector<EgtMorphRecord> symmetric;
    std::vector<EgtMorphRecord> asymmetric;
};

// Quantises three float planes (rows x cols each, row-major) to signed bytes under one scale.
EgtMorphRecord quantizeEgtMorph(const std::array<std::vector<float>, 3>& planes);

Bytes encodeEgt(const EgtContent& content);
bool writeEgtFile(const std::string& path, const EgtContent& content);

} // namespace modelfiles
