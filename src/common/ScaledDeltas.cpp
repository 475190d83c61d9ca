/*
 * Decodes a quantised delta list: one float scale, then an int16 triple per vertex, each
 * multiplied by the scale. A failed read leaves deltas partly filled.
 */
#include "common/ScaledDeltas.h"

bool qanReadScaledDeltas(QutBinaryFileC& file, uint64_t vertexCount, std::vector<std::array<float, 3>>& deltas)
{
    float scale = 0.0f;
    if (!file.read(&scale, 4, 1))
        return false;
    deltas.resize(vertexCount);
    for (auto& delta : deltas) {
        int16_t values[3];
        if (!file.read(values, 2, 3))
            return false;
        for (int k = 0; k < 3; ++k)
            delta[k] = float(values[k]) * scale;
    }
    return true;
}
