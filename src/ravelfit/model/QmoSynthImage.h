#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimMarkedImg.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/model/MvBootPoints.h"

#include <cstdint>
#include <vector>

// What the synthesis model keeps of one photograph: the 512 x 512 work image with its
// landmarks, the model's surface points of every landmark, and the photograph at the four
// render levels, as it is composited under the render and as the blurred target the composite
// is compared with. Built once per photograph by QmoSynthModelC::addImage, read only afterwards.
struct QmoSynthImageC {
    static constexpr unsigned levelCount = 4;

    QimImgT<QimRgbaT<unsigned char>> workImage;
    // Work-image pixel position (column, row) of every landmark, by landmark index.
    std::vector<MvVec2f> landmarkPoints;
    std::vector<MvVec2f> directions;
    std::vector<MvAffinePostC> maps;
    MvBootPoints landmarks;
    // For each landmark, the indices of the mesh's surface points that carry its name.
    std::vector<std::vector<std::uint32_t>> landmarkSurfacePoints;
    // Level k is (512 >> k) pixels square; pixels that are not fully opaque are (0, 0, 0, 0).
    QimImgT<QimRgbaT<float>> photoLevels[levelCount];
    // The photo levels blurred twice and un-premultiplied.
    QimImgT<QimRgbaT<float>> targetLevels[levelCount];
    // New with every record addImage builds (copies share it): composites that threads keep
    // from one evaluation to the next are tied to it, never to an address.
    std::uint64_t revision = 0;
};
