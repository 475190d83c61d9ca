#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/image/QimBlur.h"
#include "ravelfit/core/image/QimFilters.h"
#include "ravelfit/core/image/QimPixelOps.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/model/Mv3LkSam.h"

#include <atomic>
#include <string>

namespace {

// Photo level 0 from the work image, levels 1 to 3 by halving; then per level the pixels that
// are not fully opaque are cleared and the target is the level blurred twice, un-premultiplied.
// All levels are halved before any is cleared.
void makeLevels(QmoSynthImageC& record)
{
    qimConvert(record.workImage, record.photoLevels[0]);
    for (unsigned k = 1; k < QmoSynthImageC::levelCount; ++k)
        qimHalve(record.photoLevels[k - 1], record.photoLevels[k]);
    for (unsigned k = 0; k < QmoSynthImageC::levelCount; ++k) {
        qimClearNonOpaque(record.photoLevels[k]);
        QimImgT<QimRgbaT<float>>& target = record.targetLevels[k];
        qimCopy(record.photoLevels[k], target);
        qimBlurBinomial(target, target);
        qimBlurBinomial(target, target);
        qimUnpremultiply(target);
    }
}

// For each valid landmark, the surface points that carry its name, in surface-point order.
void findLandmarkSurfacePoints(QmoSynthImageC& record, const Mv3LkSam& sam)
{
    std::vector<std::string> names;
    sam.surface().surfacePointNames(names);
    record.landmarkSurfacePoints.assign(MvBootPoints::count, {});
    for (unsigned j = 0; j < MvBootPoints::count; ++j) {
        if (!record.landmarks.isValid(j))
            continue;
        const std::string name = mvBootPointName(j);
        for (std::uint32_t s = 0; s < names.size(); ++s)
            if (names[s] == name)
                record.landmarkSurfacePoints[j].push_back(s);
        // Found now rather than as a failed assertion in the middle of the landmark fit.
        if (record.landmarkSurfacePoints[j].empty())
            mvThrow("Fit model has no surface point for landmark", name);
    }
}

} // namespace

void QmoSynthModelC::addImage(QmoSynthImageC& out, const QimMarkedImgC& image, const MvBootPoints& landmarks,
                              const Mv3LkSam& sam)
{
    QmoSynthImageC record;
    record.workImage = image.image;
    record.landmarkPoints = image.points;
    record.directions = image.directions;
    record.maps = image.maps;
    record.landmarks = landmarks;
    mvAssert(record.workImage.sameSize(qimWorkImageSide, qimWorkImageSide), mvid::synthWorkImageSide);
    // The landmark term reads the point of every valid landmark by its index.
    mvCheckInternal(record.landmarkPoints.size() == MvBootPoints::count, mvid::synthLandmarkPoints);
    makeLevels(record);
    findLandmarkSurfacePoints(record, sam);
    static std::atomic<std::uint64_t> lastRevision{0};
    record.revision = lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
    out = std::move(record);
}
