#pragma once
// The library's one fit result: the fitted model's basis ids and coefficients and the detail
// texture as JPEG, which the caller's MvppFitResult points into.

#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/core/maths/MvMatrixV.h"

#include <cstdint>
#include <vector>

struct QmoFitResultC {
    std::uint32_t geometryBasisId = 0;
    std::uint32_t textureBasisId = 0;
    // Symmetric shape, asymmetric shape, symmetric texture, asymmetric texture.
    MvMatrixV<float> coefficients[4] = {MvMatrixV<float>(50, 1), MvMatrixV<float>(30, 1), MvMatrixV<float>(50, 1),
                                        MvMatrixV<float>()};
    std::vector<unsigned char> jpeg;
};

void qmoCopyFitCoefficients(const QmoSynthModelC& model, QmoFitResultC& result);

// Wall seconds of the two stages of a result: the detail texture (reconstructions and their
// sum) and its encoding (ratios and JPEG).
struct QmoFitResultTimes {
    double reconstruction = 0.0;
    double jpeg = 0.0;
};

// Fills the result from the state's fitted model: the coefficients, then the detail texture,
// reconstructed on the fit's pool. True, or throws. times, when given, receives the stages'
// wall times.
bool qmoMakeFitResult(const QmoFitStateC& state, QmoFitResultC& result, bool preserveFacialHair, bool sideDetailOff,
                      bool mirror, MvThreadPool& pool, QmoFitResultTimes* times = nullptr);

// Scales the detail sum, all four channels, so that its strongest weight (alpha) is 255; a sum
// whose strongest weight is 255 or more, or 0, is left as it is.
void qmoStrengthenDetailWeights(QimImgT<QimRgbaT<float>>& sum);

// Side f x fade of `fade` resampled to a side x side image: enlarged by a power of two when
// its side divides `side`, otherwise sampled at the nearest pixel.
QimImgT<unsigned char> qmoFadeForSide(const QimImgT<unsigned char>& fade, unsigned side);
