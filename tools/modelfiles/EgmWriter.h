#pragma once
// Writer of geometry-morph files ("QXEGM002", plain): for test fixtures and the model generator.
#include "LeBytes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace modelfiles {

// One morph as stored: a scale and one int16 triple per vertex; displacement = value x scale.
struct EgmMorphRecord {
    float scale = 1.0f;
    std::vector<std::array<int16_t, 3>> deltas;
};

struct EgmContent {
    int32_t basisId = 0;
    uint32_t vertexCount = 0; // header V; each morph should hold that many deltas
    std::vector<EgmMorphRecord> symmetric;
    std::vector<EgmMorphRecord> asymmetric;
};

// Quantises float displacements to int16 with the smallest scale that keeps the largest component.
EgmMorphRecord quantizeEgmMorph(const std::vector<std::array<float, 3>>& displacements);

Bytes encodeEgm(const EgmContent& content);
bool writeEgmFile(const std::string& path, const EgmContent& content);

} // namespace modelfiles
