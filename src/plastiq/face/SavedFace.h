#pragma once
// A saved face in memory: what a ".mv" file holds, and what a fit result becomes.

#include "plastiq/face/CoeffSet.h"

#include <cstdint>
#include <vector>

struct QanSavedFace {
    // Every caller assigns both ids before use; 0 until then.
    int32_t geometryBasisId = 0;
    int32_t textureBasisId = 0;
    QanCoeffSet coeffs;
    std::vector<QanCoeffControl> controls;
    // A JPEG file image of the detail texture; empty when the face has none.
    std::vector<unsigned char> detailJpeg;
};
