#include "ravelfit/api/QmoFitState.h"

#include "ravelfit/api/QmoImageRecordCheck.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/maths/QutAlgs.h"
#include "ravelfit/core/image/MvLoadBmp.h"
#include "ravelfit/core/image/QimMarkedImg.h"
#include "ravelfit/core/image/QimResample.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Crops for the texture reconstruction are powers of two within these sides.
constexpr std::uint32_t minCropSide = 256;
constexpr std::uint32_t maxCropSide = 2048;

// The result record has fixed room for coefficients: a larger model would overrun it.
void checkModeCounts(const Mv3LkSam& sam)
{
    const bool fits = sam.modeCount(0, 0) <= QmoFitStateC::maxShapeModes[0] &&
                      sam.modeCount(0, 1) <= QmoFitStateC::maxShapeModes[1] &&
                      sam.modeCount(1, 0) <= QmoFitStateC::maxTextureModes;
    if (!fits)
        mvThrow("Fit model has more modes than the fit result holds (at most 50, 30 and 50)",
                std::to_string(sam.modeCount(0, 0)) + ", " + std::to_string(sam.modeCount(0, 1)) + ", " +
                    std::to_string(sam.modeCount(1, 0)));
}

// The caller's pixels, row by row; the record is checked by the caller.
QimImgT<QimRgbaT<unsigned char>> copyPixels(const MvppImage& record)
{
    QimImgT<QimRgbaT<unsigned char>> image(unsigned(record.width), unsigned(record.height));
    for (unsigned y = 0; y < image.height(); ++y)
        std::memcpy(image.rowPtr(y), record.pixels + std::size_t(y) * std::size_t(record.rowStride) * 4,
                    image.rowBytes());
    return image;
}

// pointCount is checked before any point is read: a count outside 0..11 lies past the record.
// Points off the photograph or spanning no area are refused here, before the box, the
// resampling or the fit trip over them.
MvBootPoints landmarksOf(const MvppImage& record, std::int32_t index)
{
    MvBootPoints landmarks;
    const auto failure = [&](MvBootPoints::Assignment result) {
        mvThrow(mvAssignmentFailure(result, "image"), std::to_string(index));
    };
    if (record.pointCount < 0 || record.pointCount > 11)
        failure(MvBootPoints::Assignment::unsupportedCount);
    std::vector<MvUserPoint> points;
    for (std::int32_t k = 0; k < record.pointCount; ++k)
        points.push_back(MvUserPoint{record.pointX[k], record.pointY[k]});
    const MvBootPoints::Assignment result = landmarks.setFromUserPoints(points);
    if (result != MvBootPoints::Assignment::assigned)
        failure(result);
    qmoCheckUserPoints(points, record, index);
    return landmarks;
}

// The square about the centre of the landmarks' box whose side is the box's larger extent. The
// work image and the crop keep the photograph's aspect: stretching the box to a square in x and y
// apart would hand the camera, which has one focal scale, a face of other proportions, and the
// shape would take the difference (a profile's box is half as high again as it is wide). A box
// of zero width or height is refused as before.
MvBootPoints::Bounds squareAbout(const MvBootPoints::Bounds& box)
{
    mvAssert(std::int64_t(box.x1 - box.x0) != 0, mvid::powerOf2Zero);
    mvAssert(box.y0 < box.y1, mvid::qimResampleY);
    const float cx = 0.5f * (box.x0 + box.x1), cy = 0.5f * (box.y0 + box.y1);
    const float half = 0.5f * std::max(box.x1 - box.x0, box.y1 - box.y0);
    return MvBootPoints::Bounds{cx - half, cy - half, cx + half, cy + half};
}

// The smallest power of two not below the square's truncated side, within the crop limits.
std::uint32_t cropSide(const MvBootPoints::Bounds& square)
{
    const std::uint32_t extent = std::uint32_t(std::int64_t(square.x1 - square.x0));
    return std::clamp(qutNextPowerOf2(extent), minCropSide, maxCropSide);
}

} // namespace

bool qmoLoadFitModel(QmoFitStateC& state, const std::string& mesh, const std::string& meanTexture,
                     const std::string& geometryModes, const std::string& textureModes, const std::string& extra0,
                     const std::string& extra1, const std::string& extra2, const std::string& fade,
                     const std::string& mask)
{
    mvout << mvNewline << "Loading fit model ... " << mvPush;
    Mv3LkSam sam;
    sam.load(mesh, meanTexture, geometryModes, textureModes, extra0, extra1, extra2);
    checkModeCounts(sam);
    QimImgT<unsigned char> fadeImage, maskImage;
    if (!mvLoadBmpGrey(fade, fadeImage) || !mvLoadBmpGrey(mask, maskImage)) {
        mvout << mvPop;
        return false;
    }
    state.sam = std::move(sam);
    state.fade = std::move(fadeImage);
    state.mask = std::move(maskImage);
    mvout << mvNewline << "Fit Modes Geo: " << unsigned(state.sam.modeCount(0, 0)) << ","
          << unsigned(state.sam.modeCount(0, 1)) << " Fit Modes Tex: " << unsigned(state.sam.modeCount(1, 0)) << ","
          << unsigned(state.sam.modeCount(1, 1)) << mvPop;
    return true;
}

bool qmoSetupFitImages(QmoFitStateC& state, std::int32_t count, const MvppImage* images)
{
    mvCheckInternal(state.sam.isLoaded(), mvid::likentoSetupNotLoaded);
    if (images == nullptr)
        return false;
    state.photos.resize(std::size_t(count));
    state.images.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const MvppImage& record = images[i];
        if (std::int64_t(record.width) * record.height == 0 || record.pixels == nullptr)
            return false;
        qmoCheckImageSize(record, i);
        const MvBootPoints landmarks = landmarksOf(record, i);

        QimMarkedImgC marked;
        marked.image = copyPixels(record);
        qmoChromaKeyAlpha(marked.image);
        for (unsigned k = 0; k < MvBootPoints::count; ++k)
            marked.points.push_back(MvVec2f(float(landmarks.point(k).x), float(landmarks.point(k).y)));

        const MvBootPoints::Bounds box = squareAbout(landmarks.bounds());
        const MvVec2f lo(box.x0, box.y0), hi(box.x1, box.y1);
        const std::uint32_t side = cropSide(box);
        qimResampleRegion(state.photos[std::size_t(i)], side, side, marked.image, box.x0, box.y0, box.x1, box.y1);
        const QimMarkedImgC work = qimMakeWorkImage(marked, lo, hi);

        state.images.emplace_back();
        QmoSynthModelC::addImage(state.images.back(), work, landmarks, state.sam);
    }
    return true;
}

void qmoChromaKeyAlpha(QimImgT<QimRgbaT<unsigned char>>& image)
{
    for (QimRgbaT<unsigned char>& p : image) {
        if (p.r == 0 && p.g == 255 && p.b == 0)
            p = QimRgbaT<unsigned char>(0, 0, 0, 0);
        else if (p.r != 0 || p.g != 0 || p.b != 0)
            p.a = 255;
    }
}
