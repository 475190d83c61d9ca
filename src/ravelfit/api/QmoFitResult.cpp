/*
 * Builds the fit result from a fitted state in three steps. It copies the model's basis ids and
 * coefficients, reconstructs the detail texture at the side of the widest photo crop, then encodes
 * that texture as a JPEG. Before encoding, the detail weights are scaled up and clamped by the
 * fade image. Each of the two timed stages restarts the clock.
 */
#include "ravelfit/api/QmoFitResult.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/image/MvSaveJpegMem.h"
#include "ravelfit/core/image/QimMagnify.h"
#include "ravelfit/core/image/QimSynthKernels.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int jpegQuality = 95;

// The mask must be square, with a side that divides the target. A 256 mask for a 1024 side is
// magnified by a factor of 4.
QimImgT<unsigned char> enlargedMask(const QimImgT<unsigned char>& mask, unsigned side)
{
    mvAssert(mask.width() == mask.height(), mvid::likentoMaskSquare);
    mvAssert(mask.width() != 0 && side % mask.width() == 0, mvid::likentoMaskDivides);
    QimImgT<unsigned char> out;
    qimMagnifyPow2(mask, out, int(side / mask.width()));
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void qmoCopyFitCoefficients(const QmoSynthModelC& model, QmoFitResultC& result)
{
    result.geometryBasisId = model.sam()->geometryBasisId();
    result.textureBasisId = model.sam()->textureBasisId();
    result.coefficients[0] = model.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric);
    result.coefficients[1] = model.coefficients(QmoSynthModelC::shape, QmoSynthModelC::asymmetric);
    result.coefficients[2] = model.coefficients(QmoSynthModelC::texture, QmoSynthModelC::symmetric);
    result.coefficients[3] = model.coefficients(QmoSynthModelC::texture, QmoSynthModelC::asymmetric);
}

// The fade's width must be nonzero, because it is used as a divisor; the caller checks this first.
QimImgT<unsigned char> qmoFadeForSide(const QimImgT<unsigned char>& fade, unsigned side)
{
    QimImgT<unsigned char> out;
    if (side % fade.width() == 0) {
        mvAssert(side % fade.height() == 0 && side / fade.height() == side / fade.width(), mvid::likentoFadeSquare);
        qimMagnifyPow2(fade, out, int(side / fade.width()));
        return out;
    }
    // A side that does not divide would otherwise leave the detail unfaded, without a word.
    out.resize(side, side);
    // Samples at pixel centres. For fade width 300 and side 1024, x 0 reads column 0 and x 1023
    // reads column 299, so no index passes the last column.
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
            out.at(x, y) =
                fade.at(unsigned((x + 0.5) * fade.width() / side), unsigned((y + 0.5) * fade.height() / side));
    return out;
}

void qmoStrengthenDetailWeights(QimImgT<QimRgbaT<float>>& sum)
{
    // A sum without any weight stays as it is: every texel then encodes ratio 1.
    const float m = qimMaxAlpha(sum, 0.0f);
    // A strongest weight of 200 gives a scale of 1.275, which lifts it to 255.
    if (m > 0.0f && m < 255.0f)
        qimScale(sum, 255.0f / m);
}

bool qmoMakeFitResult(const QmoFitStateC& state, QmoFitResultC& result, bool preserveFacialHair, bool sideDetailOff,
                      bool mirror, MvThreadPool& pool, QmoFitResultTimes* times)
{
    auto start = std::chrono::steady_clock::now();
    const QmoSynthModelC& model = state.synthModel;
    mvCheckInternal(model.hasImages(), mvid::likentoResultNoCamera);
    qmoCopyFitCoefficients(model, result);

    unsigned side = 0;
    // Photos are square crops, so the largest width is the largest crop side.
    for (const auto& photo : state.photos)
        side = std::max(side, photo.width());
    const QimImgT<unsigned char> mask = enlargedMask(state.mask, side);
    QmoSynthModelC::DetailTexture detail =
        model.detailTexture(state.photos, mask, preserveFacialHair, sideDetailOff, mirror, pool);
    if (times != nullptr)
        times->reconstruction = secondsSince(start);
    // The clock restarts so that the JPEG time excludes the reconstruction.
    start = std::chrono::steady_clock::now();

    qmoStrengthenDetailWeights(detail.sum);
    if (state.fade.width() > 0 && state.fade.height() > 0)
        qimClampAlphaToMask(qmoFadeForSide(state.fade, detail.sum.width()), detail.sum);

    // The fade is matched to the actual side of the sum rather than to side.
    QimImgT<QimRgbaT<unsigned char>> encoded;
    state.sam.encodeDetail(detail.sum, detail.modelTexture, encoded);
    std::vector<unsigned char> jpeg;
    mvCheckInternal(mvSaveJpegMem(encoded, jpeg, jpegQuality), mvid::likentoJpegEncode);
    // The JPEG is stored only after encoding succeeds, although the coefficients were already
    // written to the result.
    result.jpeg = std::move(jpeg);
    if (times != nullptr)
        times->jpeg = secondsSince(start);
    return true;
}
